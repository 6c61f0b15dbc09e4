/*
 * Turns documents into RTF, and RTF into documents or plain text. Reading is a parser run into one
 * of two sinks: Read uses a builder that fills the document, PlainText one that gathers a string.
 * Both check the length before they parse or change anything. Escaping works apart from this, on
 * text alone.
 */
#include "platform/richtext/Rtf.h"

#include <QTextDocument>
#include <algorithm>

#include "platform/base/AppError.h"
#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/RtfParser.h"
#include "platform/richtext/RtfWriter.h"

namespace Rtf {

namespace {

// Counts UTF-16 units, not bytes: a text of exactly 16777216 passes, one unit more throws.
void CheckLength(const QString& rtf) {
    if (rtf.size() > kMaxLength) {
        throw AppError(kTooLongError,
                       QStringLiteral("The rich text is too long to read (more than %1 MB).")
                           .arg(kMaxLength / (1024 * 1024)));
    }
}

// Gathers the text as QTextDocument::toPlainText gives it.
class PlainTextSink : public RtfSink {
  public:
    QString Result;

    void StartParagraph() override { Result += QLatin1Char('\n'); }
    void Text(const QString& text, const RtfCharacterFormat&) override {
        // Scans just the run appended now. The replacements are one character for one, so the end
        // pointer holds.
        const qsizetype from = Result.size();
        Result += text;
        QChar* c = Result.data() + from;
        for (QChar* end = Result.data() + Result.size(); c != end; ++c) {
            if (c->unicode() == 0x2028) {
                *c = QLatin1Char('\n');
            } else if (c->unicode() == 0x00A0) {
                *c = QLatin1Char(' ');
            }
        }
    }
    void EndParagraph(const RtfParagraphFormat&, const RtfCharacterFormat&) override {}
};

}  // namespace

QString Write(const QTextDocument& document) {
    return RtfWriter(document).Write();
}

void Read(const QString& rtf, QTextDocument& document) {
    CheckLength(rtf);
    // Switching undo off drops the history and keeps the load from being recorded; the former
    // setting comes back at the end.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    {
        // The inner scope closes the builder's edit block before the undo setting is restored.
        RtfDocumentBuilder builder(document);
        RtfParser(builder).Parse(rtf);
    }
    document.setUndoRedoEnabled(undo);
}

QString PlainText(const QString& rtf) {
    CheckLength(rtf);
    PlainTextSink sink;
    RtfParser(sink).Parse(rtf);
    return sink.Result;
}

QString Escape(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    AppendEscaped(out, text);
    return out;
}

void AppendEscaped(QString& out, const QString& text) {
    const bool asItStands = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}') ||
               c == QLatin1Char('\r') || c == QLatin1Char('\n');
    });
    if (asItStands) {
        out += text;
        return;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF is one line end, so it gives a single break. The blank after \line ends the
            // control word: without it a following "b" would be read as part of the word.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            out += QLatin1StringView("\\line ");
        } else {
            out += c;
        }
    }
}

}  // namespace Rtf
