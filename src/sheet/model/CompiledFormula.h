#pragma once

#include <QString>
#include <QVarLengthArray>
#include <memory>
#include <utility>
#include <vector>

#include "sheet/model/CellRecord.h"
#include "sheet/model/CellRef.h"
#include "sheet/model/CellSet.h"
#include "sheet/model/EVAL_Function.h"
#include "sheet/model/FormulaText.h"

// A formula read once, when it is entered or loaded: the evaluator's tokens with a slot for each
// range function and cell reference, and the operands that fill the slots. A recalculation runs it
// without reading the text again; the results, errors and links are those of putting each operand's
// value into the text and evaluating that.
struct CompiledFormula {
    // A range function over a rectangle, or (kNoRange) the single cell First.
    struct Operand {
        FormulaText::RangeKind Range = FormulaText::kNoRange;
        CellRef First;
        CellRef Second;
    };

    QString Text;  // the formula as committed, with its "="
    EVAL_Function::Code Code;
    QVarLengthArray<Operand, 4> Operands;  // in the order of their slots
    // The text "=" alone: its value is 0 and nothing is evaluated.
    bool Bare = false;
    // A range function inside another's brackets: where the inner result's brackets (a
    // negative value's) fall decides how the outer one reads, so such a formula is evaluated
    // from its text with the values put in.
    bool ByText = false;

    // Reads a formula text, and gives the links it reads to precedents (when not ByText); raises
    // the formula errors of its references and range functions.
    static std::shared_ptr<const CompiledFormula> Read(const QString& text,
                                                       std::vector<CellLink>& precedents);

    // The steps this reading shares with the evaluation by text. The corners named in a range
    // function's text (from its name at `at` up to its ")" at close), added to precedents as a
    // pair of corner links; raises the two-references error when it names fewer.
    static std::pair<CellRef, CellRef> RangeCorners(QStringView text, qsizetype at, qsizetype close,
                                                    std::vector<CellLink>& precedents);
    // A single reference is listed once (beside any corner that names its cell).
    static void ListReference(CellRef ref, CellSet& listed, std::vector<CellLink>& precedents);
};
