/*
 * Turns the layout of a document's paragraphs into plain values that can be compared: a text for
 * each line, a list of cursor positions, and one string for the whole document built from both.
 * The lines of a block are read only after the document's layout has been asked for the block's
 * rectangle, since a layout may make them no earlier than that.
 */
#include "platform/richtext/LayoutComparison.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

std::vector<QString> LaidOutLines(const QTextBlock& block) {
    (void)block.document()->documentLayout()->blockBoundingRect(block);
    std::vector<QString> lines;
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        lines.push_back(QStringLiteral("%1+%2 at %3,%4 natural %5x%6 width %7")
                            .arg(line.textStart())
                            .arg(line.textLength())
                            .arg(line.x())
                            .arg(line.y())
                            .arg(line.naturalTextWidth())
                            .arg(line.height())
                            .arg(line.width()));
    }
    return lines;
}

std::vector<double> CursorXs(const QTextBlock& block) {
    (void)block.document()->documentLayout()->blockBoundingRect(block);
    std::vector<double> xs;
    const QTextLayout* layout = block.layout();
    // The length counts the paragraph's closing separator, so "abc" gives four positions and an
    // empty paragraph one. Positions count from the block's start.
    for (int position = 0; position < block.length(); ++position) {
        const QTextLine line = layout->lineForTextPosition(position);
        // A position that no line holds is kept as -1, so the list still has one entry for each
        // position.
        xs.push_back(line.isValid() ? line.x() + line.cursorToX(position) : -1);
    }
    return xs;
}

QString DescribeLayout(const QTextDocument& document) {
    QString description;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF rect = document.documentLayout()->blockBoundingRect(block);
        description += QStringLiteral("%1: %2,%3 %4x%5")
                           .arg(block.blockNumber())
                           .arg(rect.x())
                           .arg(rect.y())
                           .arg(rect.width())
                           .arg(rect.height());
        for (const QString& line : LaidOutLines(block))
            description += QStringLiteral(" [") + line + ']';
        description += QStringLiteral(" x:");
        // QString::number writes six significant digits, so smaller differences do not show in the
        // description.
        for (const double x : CursorXs(block)) description += QLatin1Char(' ') + QString::number(x);
        description += QLatin1Char('\n');
    }
    return description;
}
