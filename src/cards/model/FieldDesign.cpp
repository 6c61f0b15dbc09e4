/*
 * Works out, in twips, where things stand during design work, and looks up new fields in a fixed
 * table; nothing is kept between calls.
 */
#include "cards/model/FieldDesign.h"

#include "cards/model/CardLayout.h"
#include "cards/model/FieldKind.h"

namespace FieldDesign {
namespace {

constexpr NewField kNewFields[] = {
    {"lblNewField", FieldKind::kText, "Field", {4935, 375}, true, true},
    {"chkNewField", FieldKind::kOnOff, "Field", {4935, 240}, true, false},
    {"cmdNewURL", FieldKind::kWebAddress, "URL", {570, 570}, false, false},
    {"cmdNewResource", FieldKind::kLinkedFile, "Resource", {570, 570}, false, false},
};

constexpr int kLabelGap = 105;
constexpr int kLabelDrop = 60;
constexpr int kBoxMargin = 15;

}  // namespace

int SnapToGrid(int point, int offset) {
    // Adding half a grid step before the division rounds instead of cutting off: point 200 grabbed
    // at 30 gives 230 / 120 = 1, so the corner lands on 120.
    return (point - offset + kGrid / 2) / kGrid * kGrid;
}

QPoint SnapToGrid(const QPoint& point, const QPoint& offset) {
    return {SnapToGrid(point.x(), offset.x()), SnapToGrid(point.y(), offset.y())};
}

QRect StandardLabel(const QPoint& field) {
    const QSize label = CardLayout::kFieldLabel;
    return {field.x() - label.width() - kLabelGap, field.y() + kLabelDrop, label.width(),
            label.height()};
}

QRect SelectionBox(const QRect& control) {
    return control.adjusted(-kBoxMargin, -kBoxMargin, kBoxMargin, kBoxMargin);
}

// The pointer leads into the static table, so it stays valid for the whole run and must not be
// deleted.
const NewField* NewFieldFrom(const QString& sourceName) {
    for (const NewField& field : kNewFields) {
        if (sourceName.compare(QLatin1String(field.Source), Qt::CaseInsensitive) == 0)
            return &field;
    }
    return nullptr;
}

// Counting on from 2 in the family "URL" gives "URL3"; passing 0 starts a family at 1.
QString NewFieldName(const NewField& field, int32_t highestNumber) {
    return QLatin1String(field.Family) + QString::number(highestNumber + 1);
}

}  // namespace FieldDesign
