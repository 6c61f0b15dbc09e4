/*
 * Turns a document into text that tests can compare, a line per paragraph, with measures in twips
 * as RTF counts them. DescribeDocument joins each paragraph's format to its runs, and DescribeRuns
 * gives the runs of one paragraph through the same helper. Fonts are resolved against the
 * document's default, so a property set outright and the same one inherited read alike.
 */
#include "platform/richtext/RtfTestSupport.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace {

// An inch is 1440 twips and 96 pixels, hence 15 to the pixel: 48 gives 720. Rounding to the
// nearest keeps small floating-point differences out of the comparison.
int Twips(double pixels) {
    return static_cast<int>(std::lround(pixels * 15));
}

QString DescribeParagraph(const QTextDocument& document, const QTextBlockFormat& format) {
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    QString alignment = QStringLiteral("left");
    if (align & Qt::AlignHCenter) alignment = QStringLiteral("centre");
    if (align & Qt::AlignRight) alignment = QStringLiteral("right");
    if (align & Qt::AlignJustify) alignment = QStringLiteral("justify");
    // The stops as RTF gives them, from the text area's left edge, where the document keeps
    // them from the first line's start.
    const double left = format.leftMargin() + format.indent() * document.indentWidth();
    QStringList tabs;
    for (const QTextOption::Tab& tab : format.tabPositions()) {
        const char* kind = tab.type == QTextOption::RightTab       ? "R"
                           : tab.type == QTextOption::CenterTab    ? "C"
                           : tab.type == QTextOption::DelimiterTab ? "D"
                                                                   : "L";
        // With a left margin of 48, a first-line indent of -24 and a stop at 120, the sum is 144
        // pixels, shown as 2160.
        tabs << QStringLiteral("%1%2").arg(kind).arg(
            Twips(left + format.textIndent() + tab.position));
    }
    return QStringLiteral("P(%1 li=%2 ri=%3 fi=%4 sb=%5 sa=%6 tabs=%7)")
        .arg(alignment)
        .arg(Twips(left))
        .arg(Twips(format.rightMargin()))
        .arg(Twips(format.textIndent()))
        .arg(Twips(format.topMargin()))
        .arg(Twips(format.bottomMargin()))
        .arg(tabs.join(','));
}

QString DescribeCharacters(const QTextDocument& document, const QTextCharFormat& format) {
    // Fills in only what the run leaves unset; its own properties win.
    const QFont font = format.font().resolve(document.defaultFont());
    QString out = QStringLiteral("[%1 %2").arg(font.family()).arg(font.pointSizeF());
    if (font.bold()) out += QStringLiteral(" b");
    if (font.italic()) out += QStringLiteral(" i");
    if (font.underline()) out += QStringLiteral(" u");
    if (font.strikeOut()) out += QStringLiteral(" s");
    // A colour shows only if the run sets one, so text set to black differs from text with no
    // colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        out += QLatin1Char(' ') + format.foreground().color().name();
    }
    return out + QLatin1Char(']');
}

// Qt may split text into fragments whose formats differ in ways that don't show. Text gathers
// until the description changes, so such splits leave no trace.
QString Runs(const QTextDocument& document, const QTextBlock& block) {
    QString out;
    QString lastLook;
    QString text;
    // Writes nothing while no text is gathered, which covers the first fragment, when lastLook is
    // still empty, and empty paragraphs.
    auto flush = [&] {
        if (!text.isEmpty()) out += lastLook + QLatin1Char('"') + text + QLatin1Char('"');
        text.clear();
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QString look = DescribeCharacters(document, fragment.charFormat());
        if (look != lastLook) {
            flush();
            lastLook = look;
        }
        text += fragment.text();
    }
    flush();
    return out;
}

}  // namespace

QString DescribeDocument(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        lines << DescribeParagraph(document, block.blockFormat()) + QLatin1Char(' ') +
                     Runs(document, block);
    }
    return lines.join(QLatin1Char('\n'));
}

QString DescribeRuns(const QTextDocument& document, int block) {
    return Runs(document, document.findBlockByNumber(block));
}
