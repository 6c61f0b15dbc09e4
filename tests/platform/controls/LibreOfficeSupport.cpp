/*
 * Converts documents with an installed LibreOffice Writer and describes formatted text in one
 * notation, so that a converted file and a QTextDocument can be compared as strings. Writer finds
 * the program, Convert runs it on bytes in a temporary folder, and DescribeFlatText reads flat
 * OpenDocument text in a single pass with FlatTextReader. DescribeLooks writes the same notation
 * from Qt's own document. The two descriptions must stay in step: a change to the order of marks,
 * the number format or the joining of runs in one needs the same change in the other.
 */
#include "platform/controls/LibreOfficeSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QXmlStreamReader>
#include <optional>

namespace LibreOffice {

// The path returned is the one found on the PATH. The resolved path serves just to find the
// program folder, as the entry on the PATH is often a link from elsewhere.
std::optional<QString> Writer(QString& why) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        why = QStringLiteral("LibreOffice is not installed (no soffice on the PATH)");
        return std::nullopt;
    }
    // soffice is there with Calc alone too; Writer brings its own library beside it.
    const QDir program = QFileInfo(QFileInfo(soffice).canonicalFilePath()).dir();
    if (!program.exists(QStringLiteral("libswlo.so"))) {
        why = QStringLiteral("LibreOffice Writer is not installed (no libswlo.so beside %1)")
                  .arg(program.path());
        return std::nullopt;
    }
    return soffice;
}

// The source, the profile and the output share one temporary folder, which is deleted on return,
// so the result has to be read into memory before then.
QByteArray Convert(const QString& soffice, const QByteArray& bytes, const QString& fileName,
                   const QString& format, QString& why) {
    QTemporaryDir folder;
    const QString source = folder.filePath(fileName);
    QFile file(source);
    // A short write counts as a failure too, so that soffice is not given a truncated document.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        why = QStringLiteral("cannot write ") + source;
        return {};
    }
    // Closing writes out what is still buffered; soffice must find the complete file when it opens
    // it.
    file.close();
    QProcess process;
    // Puts error output and normal output in one stream, so the message below can quote both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A separate profile keeps the run apart from the user's settings and from a LibreOffice that
    // is already open, which could otherwise take over the request.
    process.start(
        soffice,
        {"-env:UserInstallation=" + QUrl::fromLocalFile(folder.filePath("profile")).toString(),
         "--headless", "--convert-to", format, "--outdir", folder.filePath("out"), source});
    // Waits up to two minutes. The wait also fails when the process could not be started, so both
    // cases give the same message. After kill, the second wait lets the process end before its
    // folder is removed.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        why = QStringLiteral("soffice did not finish");
        return {};
    }
    // A format may name a filter after a colon, and the part before it is the file extension:
    // "fodt:name" gives "fodt".
    const QString extension = format.section(QLatin1Char(':'), 0, 0);
    // The output keeps the source's name up to its last dot, so "a.b.rtf" becomes out/a.b.fodt.
    QFile converted(
        folder.filePath("out/" + QFileInfo(fileName).completeBaseName() + "." + extension));
    // Success is judged by the file being there, not by the exit code.
    if (!converted.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("soffice made no file: ") + QString::fromLocal8Bit(process.readAll());
        return {};
    }
    return converted.readAll();
}

namespace {

// The text properties a style sets, and the style it inherits the others from.
struct TextStyle {
    // An empty parent ends the climb in Property.
    QString Parent;
    QHash<QString, QString> Properties;  // qualified attribute name to value
};

// Just these attributes are recorded from a style, so a property that Look is to show must be
// listed here first. The names are matched with their prefixes as written in the file.
const QString kTextPropertyNames[] = {
    QStringLiteral("fo:font-size"),
    QStringLiteral("fo:font-weight"),
    QStringLiteral("fo:font-style"),
    QStringLiteral("style:text-underline-style"),
    QStringLiteral("style:text-line-through-style"),
    QStringLiteral("fo:color"),
};

// Reads styles and paragraphs in one pass and works out the look of text as soon as it arrives.
// The styles must therefore stand before the text that uses them, as they do in a flat
// OpenDocument file.
class FlatTextReader {
  public:
    explicit FlatTextReader(const QByteArray& fodt) : xml_(fodt) {}

    QString Describe() {
        // A parse error ends the loop as the end of the input does, and the result then holds the
        // paragraphs closed up to that point.
        while (!xml_.atEnd()) {
            xml_.readNext();
            const QString name = xml_.qualifiedName().toString();
            if (xml_.isStartElement()) {
                Start(name);
            } else if (xml_.isEndElement()) {
                End(name);
            } else if (xml_.isCharacters() && inParagraph_) {
                Append(xml_.text().toString());
            }
        }
        Flush();
        return lines_.join(QLatin1Char('\n'));
    }

  private:
    void Start(const QString& name) {
        const auto attribute = [this](const char* qualified) {
            for (const QXmlStreamAttribute& a : xml_.attributes()) {
                if (a.qualifiedName() == QLatin1StringView(qualified)) return a.value().toString();
            }
            return QString();
        };
        // The paragraph default has no name of its own and is filed as "default". Defaults of
        // other families leave style_ empty, so their text properties are passed over below.
        if (name == "style:default-style" && attribute("style:family") == "paragraph") {
            style_ = QStringLiteral("default");
            styles_[style_] = {};
        } else if (name == "style:style") {
            style_ = attribute("style:name");
            styles_[style_] = {attribute("style:parent-style-name"), {}};
            // A paragraph style without a parent falls back on the default. A text style without
            // one keeps an empty parent, so that the lookup goes on to the enclosing span or
            // paragraph instead.
            if (styles_[style_].Parent.isEmpty() && attribute("style:family") == "paragraph") {
                styles_[style_].Parent = QStringLiteral("default");
            }
        } else if (name == "style:text-properties" && !style_.isEmpty()) {
            for (const QString& property : kTextPropertyNames) {
                const QString value = attribute(property.toLatin1().constData());
                if (!value.isEmpty()) styles_[style_].Properties[property] = value;
            }
        } else if (name == "text:p" || name == "text:h") {
            inParagraph_ = true;
            chain_ = {attribute("text:style-name")};
            line_.clear();
        } else if (name == "text:span") {
            // A span without a style adds an empty name, which keeps the removal at the end tag in
            // step.
            chain_.append(attribute("text:style-name"));
        } else if (name == "text:s") {
            // Stands for a number of spaces, one when the count is absent.
            const QString count = attribute("text:c");
            Append(QString(count.isEmpty() ? 1 : count.toInt(), QLatin1Char(' ')));
        } else if (name == "text:tab") {
            Append(QStringLiteral("\t"));
        } else if (name == "text:line-break") {
            Append(QStringLiteral("\n"));
        }
    }

    void End(const QString& name) {
        if (name == "style:style" || name == "style:default-style") {
            style_.clear();
        } else if (name == "text:span") {
            chain_.removeLast();
        } else if ((name == "text:p" || name == "text:h") && inParagraph_) {
            Flush();
            lines_.append(line_);
            inParagraph_ = false;
        }
    }

    // Looks from the innermost span out to the paragraph and climbs the parents of each style
    // before going further out. With the chain P1, T1, where T1 sets just bold, the weight comes
    // from T1 and the size from P1 or its parents. The limit of 32 steps stops parents that form a
    // circle.
    QString Property(const QString& property) const {
        for (qsizetype i = chain_.size() - 1; i >= 0; --i) {
            QString name = chain_[i];
            for (int depth = 0; depth < 32 && !name.isEmpty(); ++depth) {
                const auto it = styles_.constFind(name);
                if (it == styles_.constEnd()) break;
                const auto value = it->Properties.constFind(property);
                if (value != it->Properties.constEnd()) return *value;
                name = it->Parent;
            }
        }
        return {};
    }

    QString Look() const {
        // "10.5pt" gives 10.5. Going through a number drops trailing zeros, as the description of
        // a QTextDocument does.
        QString size = Property("fo:font-size");
        size.chop(2);  // "pt"
        QString out = QLatin1Char('[') + QString::number(size.toDouble());
        const QString weight = Property("fo:font-weight");
        // Weights come as words or numbers: "700" is bold, while "normal" converts to 0 and is
        // not.
        if (weight == "bold" || weight.toInt() >= 600) out += " b";
        if (Property("fo:font-style") == "italic") out += " i";
        // An inner style can set "none" to switch off an inherited line, so that value has to be
        // found and then treated as no line.
        const QString underline = Property("style:text-underline-style");
        if (!underline.isEmpty() && underline != "none") out += " u";
        const QString strike = Property("style:text-line-through-style");
        if (!strike.isEmpty() && strike != "none") out += " s";
        const QString colour = Property("fo:color");
        // Lower case, to match what QColor::name() gives in DescribeLooks.
        if (!colour.isEmpty()) out += QLatin1Char(' ') + colour.toLower();
        return out + QLatin1Char(']');
    }

    void Append(const QString& text) {
        const QString look = Look();
        // The finished run must be written before look_ changes, because Flush labels it with
        // look_. Neighbouring spans "ab" and "cd" with one look become a single "abcd".
        if (look != look_) {
            Flush();
            look_ = look;
        }
        text_ += text;
    }

    void Flush() {
        if (!text_.isEmpty()) line_ += look_ + QLatin1Char('"') + text_ + QLatin1Char('"');
        text_.clear();
    }

    QXmlStreamReader xml_;
    QHash<QString, TextStyle> styles_;
    QString style_;  // the style being read
    bool inParagraph_ = false;
    QStringList chain_;  // the paragraph's style, then each span's
    QStringList lines_;
    // The finished runs of the paragraph being read; text_ holds the run still open and look_ the
    // look of that run.
    QString line_;
    QString look_;
    QString text_;
};

}  // namespace

QString DescribeFlatText(const QByteArray& fodt) {
    return FlatTextReader(fodt).Describe();
}

// Takes each block as a paragraph, and an empty block gives an empty line, so the line numbers
// match those of DescribeFlatText.
QString DescribeLooks(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line;
        QString lastLook;
        QString text;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // What the fragment leaves unset comes from the document's default font, much as the
            // reader falls back on the default style.
            const QFont font = format.font().resolve(document.defaultFont());
            QString look = QLatin1Char('[') + QString::number(font.pointSizeF());
            if (font.bold()) look += " b";
            if (font.italic()) look += " i";
            if (font.underline()) look += " u";
            if (font.strikeOut()) look += " s";
            // A colour is shown just where one was set, so default text carries none.
            if (format.hasProperty(QTextFormat::ForegroundBrush)) {
                look += QLatin1Char(' ') + format.foreground().color().name();
            }
            look += QLatin1Char(']');
            // Closes the run under its old look, so lastLook may change only after this. For the
            // first fragment the text is still empty and nothing is written.
            if (look != lastLook && !text.isEmpty()) {
                line += lastLook + QLatin1Char('"') + text + QLatin1Char('"');
                text.clear();
            }
            lastLook = look;
            // Qt keeps a line break within a block as U+2028, while the reader above writes a
            // newline for it.
            text += fragment.text().replace(QChar(0x2028), QLatin1Char('\n'));
        }
        if (!text.isEmpty()) line += lastLook + QLatin1Char('"') + text + QLatin1Char('"');
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace LibreOffice
