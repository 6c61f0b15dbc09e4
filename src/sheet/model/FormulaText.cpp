/*
 * Finds range functions and cell references in formula text and puts other text in their place.
 * FindRangeFunction and FindCellRef report a half-open span, start included and end excluded,
 * which ReplaceText and ReplaceWithNumber take as it is. A replacement may change the length of
 * the text, so a span found before it no longer fits the result. Nothing is kept between calls;
 * what can't be read leaves as an AppError.
 */
#include "sheet/model/FormulaText.h"

#include <algorithm>
#include <cmath>

#include "platform/resources/InterfaceTexts.h"
#include "platform/text/NumberText.h"

namespace FormulaText {

namespace {

constexpr int32_t kFirstRow = 1;
constexpr int32_t kLastRow = 256;

bool IsAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

bool IsAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// The default also covers kBadFormula, though SyntaxError builds that error with fixed texts and
// doesn't come through here.
int32_t StringIdOf(int32_t code) {
    switch (code) {
        case kNoSuchCell:
            return 1279;
        case kUnclosedFunction:
            return 1280;
        case kTwoReferencesNeeded:
            return 1276;
        case kCircularReference:
            return 1277;
        case kCopyOutOfRange:
            return 1281;
        default:
            return 1278;
    }
}

}  // namespace

AppError FormulaError(int32_t code) {
    return AppError(kErrorBase + code, General::LoadResText(StringIdOf(code)));
}

AppError SyntaxError(bool undefinedFunction) {
    return AppError(kErrorBase + kBadFormula, undefinedFunction
                                                  ? QStringLiteral("Undefined Function")
                                                  : QStringLiteral("Syntax Error"));
}

int32_t FindRangeFunction(const QString& text, qsizetype& start, qsizetype& end) {
    start = 0;
    end = 0;
    if (!text.contains(QLatin1Char('('))) return kNoRange;
    for (const RangeName& name : kRangeNames) {
        // The table's order decides, not the place in the text: in "mean(A1:A2)+sum(B1:B2)" the
        // sum is found first. For "2*sum(A1:A3)" start is 2, the bracket is at 11 and end is 12.
        const qsizetype at = text.indexOf(name.word, 0, Qt::CaseInsensitive);
        if (at < 0) continue;
        const qsizetype close = text.indexOf(QLatin1Char(')'), at);
        if (close < 0) throw FormulaError(kUnclosedFunction);
        start = at;
        end = close + 1;
        return name.kind;
    }
    return kNoRange;
}

CellRef FindCellRef(QStringView text, qsizetype& start, qsizetype& pos) {
    while (pos < text.size()) {
        // pos moves on before the tests, so each continue makes progress.
        qsizetype from = pos++;
        if (!IsAsciiLetter(text.at(from)) || pos >= text.size()) continue;
        if (text.at(pos) != QLatin1Char('$') && !IsAsciiDigit(text.at(pos))) continue;
        if (from > 0 && IsAsciiDigit(text.at(from - 1))) continue;
        // The letter is taken before from may step back onto a "$". In "$B$12" from goes from 1 to
        // 0, pos from 2 to 3 and then to 5, which gives row 12, column 2.
        const QChar letter = text.at(from);
        if (from > 0 && text.at(from - 1) == QLatin1Char('$')) --from;
        if (text.at(pos) == QLatin1Char('$')) ++pos;
        // The row is read as ParseCellRef reads it: the number its digits make (none: 0).
        int32_t row = 0;
        for (; pos < text.size() && IsAsciiDigit(text.at(pos)); ++pos) {
            // The cap of 257 keeps a long run of digits from overflowing, while all its digits are
            // still passed over and the row still fails the range check.
            row = std::min(row * 10 + (text.at(pos).unicode() - u'0'), kLastRow + 1);
        }
        if (row < kFirstRow || row > kLastRow) throw FormulaError(kNoSuchCell);
        start = from;
        const auto col = static_cast<int16_t>(letter.toUpper().unicode() - u'A' + 1);
        return CellRef{static_cast<int16_t>(row), col};
    }
    return CellRef{};
}

QString NumberForFormula(double value) {
    const QString digits = General::ShortestRoundTrip(value);
    // The sign bit is tested rather than value < 0, so negative zero gets brackets too.
    if (!std::signbit(value)) return digits;
    return QLatin1Char('(') + digits + QLatin1Char(')');
}

QString ReplaceWithNumber(const QString& text, qsizetype start, qsizetype end, double value) {
    return ReplaceText(text, start, end, NumberForFormula(value));
}

QString ReplaceText(const QString& text, qsizetype start, qsizetype end, const QString& newText) {
    QString result;
    result.reserve(start + newText.size() + (text.size() - end));
    result.append(QStringView(text).left(start));
    result.append(newText);
    result.append(QStringView(text).mid(end));
    return result;
}

}  // namespace FormulaText
