#include "sheet/model/CompiledFormula.h"

#include <algorithm>

namespace {

using FormulaText::FormulaError;

// Where an operand's slot stands in the formula's working text, and how many characters it
// takes there.
struct Placed {
    qsizetype at = 0;
    qsizetype size = 0;
    CompiledFormula::Operand operand;
};

// What a range function's result stands as in the working text while the references are
// looked for: a number set apart by blanks, as the value's own text is. It holds no letter,
// so no reference or function name is found in it.
const QString& RangeStandIn() {
    static const QString kStandIn = QStringLiteral(" 0 ");
    return kStandIn;
}

}  // namespace

// The range functions are found as the text evaluation finds them: every "sum(" from the left
// up to the first ")" after it, then every "average(", "mean(", "mode(" and "median("; each is
// replaced by its stand-in, and the stand-ins put earlier move with the text (or go, when a
// later function's brackets take them in). Then the single references from the left; the
// stretches of text between the slots become the evaluator's tokens.
std::shared_ptr<const CompiledFormula> CompiledFormula::Read(const QString& text,
                                                             std::vector<CellLink>& precedents) {
    auto formula = std::make_shared<CompiledFormula>();
    formula->Text = text;
    formula->Bare = text == QLatin1String("=");
    std::vector<Placed> placed;
    QString work = text;
    if (work.contains(QLatin1Char('('))) {
        for (const auto& [name, kind] : FormulaText::kRangeNames) {
            qsizetype at = work.indexOf(name, 0, Qt::CaseInsensitive);
            if (at < 0) continue;
            QString replaced;
            replaced.reserve(work.size());
            std::vector<Placed> moved;
            size_t next = 0;
            qsizetype copied = 0;
            for (; at >= 0; at = work.indexOf(name, copied, Qt::CaseInsensitive)) {
                const qsizetype close = work.indexOf(QLatin1Char(')'), at);
                for (; next < placed.size() && placed[next].at < at; ++next) {
                    moved.push_back(placed[next]);
                    moved.back().at += replaced.size() - copied;
                }
                if (next < placed.size() && (close < 0 || placed[next].at < close)) {
                    formula->ByText = true;
                    return formula;
                }
                if (close < 0) throw FormulaError(FormulaText::kUnclosedFunction);
                const auto [corner1, corner2] = RangeCorners(work, at, close, precedents);
                replaced.append(QStringView(work).mid(copied, at - copied));
                moved.push_back({replaced.size(), RangeStandIn().size(), {kind, corner1, corner2}});
                replaced.append(RangeStandIn());
                copied = close + 1;
            }
            for (; next < placed.size(); ++next) {
                moved.push_back(placed[next]);
                moved.back().at += replaced.size() - copied;
            }
            replaced.append(QStringView(work).mid(copied));
            work = std::move(replaced);
            placed = std::move(moved);
        }
    }
    CellSet listed;
    QVarLengthArray<Placed, 8> references;
    qsizetype pos = 1;
    while (pos < work.size()) {
        qsizetype refStart = 0;
        const CellRef ref = FormulaText::FindCellRef(work, refStart, pos);
        if (ref.Row == 0) break;
        ListReference(ref, listed, precedents);
        references.push_back({refStart, pos - refStart, {FormulaText::kNoRange, ref, {}}});
    }
    // The evaluator is given the text after its first character (the "=").
    qsizetype copied = 1;
    formula->Operands.reserve(placed.size() + references.size());
    size_t range = 0;
    qsizetype single = 0;
    while (range < placed.size() || single < references.size()) {
        const bool rangeFirst = single == references.size() ||
                                (range < placed.size() && placed[range].at < references[single].at);
        const Placed& slot = rangeFirst ? placed[range++] : references[single++];
        if (slot.at > copied) {
            formula->Code.AppendText(QStringView(work).mid(copied, slot.at - copied));
        }
        formula->Code.AppendSlot();
        formula->Operands.push_back(slot.operand);
        copied = std::max(copied, slot.at + slot.size);
    }
    if (copied < work.size()) formula->Code.AppendText(QStringView(work).mid(copied));
    return formula;
}

std::pair<CellRef, CellRef> CompiledFormula::RangeCorners(QStringView text, qsizetype at,
                                                          qsizetype close,
                                                          std::vector<CellLink>& precedents) {
    const QStringView piece = text.mid(at, close - at);
    qsizetype pos = piece.indexOf(QLatin1Char('(')) + 1;
    qsizetype refStart = 0;
    const CellRef corner1 = FormulaText::FindCellRef(piece, refStart, pos);
    const CellRef corner2 = FormulaText::FindCellRef(piece, refStart, pos);
    if (corner2.Row == 0) throw FormulaError(FormulaText::kTwoReferencesNeeded);
    precedents.push_back({LinkKind::kRangeCorner, corner1.Row, corner1.Col});
    precedents.push_back({LinkKind::kRangeCorner, corner2.Row, corner2.Col});
    return {corner1, corner2};
}

void CompiledFormula::ListReference(CellRef ref, CellSet& listed,
                                    std::vector<CellLink>& precedents) {
    const int index = CellSet::IndexOf(ref.Row, ref.Col);
    if (listed.Has(index)) return;
    listed.Add(index);
    precedents.push_back({LinkKind::kSingleCell, ref.Row, ref.Col});
}
