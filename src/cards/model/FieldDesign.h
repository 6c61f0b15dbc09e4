#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>

// The geometry and naming rules of design work on the card (twips throughout): where a
// dropped control lands, where a field's label stands, the selection box, and the new fields
// that the edit-fields palette's drag sources create.
namespace FieldDesign {

inline constexpr int kGrid = 120;

// The corner a control dropped at point, grabbed offset from its corner, gets on the
// 120-twip grid: (point - offset + 60) divided by 120 toward zero, times 120; so near the
// edge a corner from -179 to 59 lands on 0 and one at -180 on -120.
int SnapToGrid(int point, int offset);
QPoint SnapToGrid(const QPoint& point, const QPoint& offset);

// A field's label beside a field control at field: the template label's 2655 x 255, its right
// edge 105 left of the field and its top 60 below the field's top.
QRect StandardLabel(const QPoint& field);

// The outline drawn round a selected control: 15 twips outside each of its edges.
QRect SelectionBox(const QRect& control);

// A drag source of the palette and the field a drop of it creates.
struct NewField {
    const char* Source;  // the palette control's name
    int32_t Kind;
    const char* Family;  // "Field", "URL" or "Resource": the name before the number
    QSize Size;          // the palette control's size, which the new field takes
    bool Labelled;       // gets "FieldLabel" 862 (text and on/off fields)
    bool LabelControl;   // has a label control beside it (text fields)
};

// The source of that name, letter case ignored; nullptr for any other name.
const NewField* NewFieldFrom(const QString& sourceName);
// The new field's column name, the highest number of its family so far given.
QString NewFieldName(const NewField& field, int32_t highestNumber);

}  // namespace FieldDesign
