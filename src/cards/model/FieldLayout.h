#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "cards/model/FieldKind.h"

namespace jet {
class TableDef;
}

// Where and how each column of the card table shows on the card, read from the column's
// properties: its kind, its control, the control's and the label's place (twips), whether it
// shows in the find view, its label, format and choices.
struct FieldPlacement {
    int Ordinal = 0;  // the column's position; the control's Tag holds Ordinal + 1
    QString Name;
    int32_t Kind = 0;  // "FieldType" as stored (0 when missing)
    FieldKind::Control Control = FieldKind::Control::None;
    bool HasLabel = false;
    QPoint FieldPos;  // "FieldLeft", "FieldTop"
    int FieldWidth = 0;
    QPoint LabelPos;  // "LabelLeft", "LabelTop"
    int LabelWidth = 0;
    bool Visible = false;  // "FieldVisible"
    QString Label;
    QString Format;
    QStringList Choices;  // "FieldChoices" split at commas, each trimmed
};

// The card table's columns with their controls. The fixed columns bind to the fixed controls
// by name (CardName, FreeText, Picture, Keyword1 to Keyword6 in column order), whatever their
// kind says; any other column with a fixed kind, or with none, shows as a text box; a column
// named AlterTempField (left by an interrupted change of type) and unknown kinds show nothing.
// In design mode dates, times and lists show as text boxes.
struct FieldLayout {
    std::vector<FieldPlacement> Fields;
    int32_t HighestFieldNumber = 0;  // the largest N among the names Field N
    int32_t HighestURLNumber = 0;
    int32_t HighestResourceNumber = 0;

    static FieldLayout Read(const jet::TableDef& table, bool designMode);
};
