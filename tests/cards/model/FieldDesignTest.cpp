/*
 * Checks the geometry and the palette lookup used when fields are laid out on a card. Integers and
 * Qt rectangles go into static FieldDesign calls and come back as snapped corners, label and
 * selection rectangles, or the description of a new field, from which its name is then built.
 */
#include <gtest/gtest.h>

#include "cards/model/FieldDesign.h"
#include "cards/model/FieldKind.h"

TEST(FieldDesign, DropsSnapToTheGridWhereTheControlWasGrabbed) {
    struct Row {
        int point;
        int offset;
        int corner;
    };
    const Row rows[] = {
        {2900, 0, 2880},    // grabbed at the corner
        {4000, 0, 3960},    //
        {2990, 100, 2880},  // 2990 - 100 + 60 = 2950, 24 grid steps
        {2939, 0, 2880},    // below the half-way point
        {2940, 0, 3000},    // from it on
        {-179, 0, 0},       // toward zero near the edge: the band round 0 is wider
        {59, 0, 0},         //
        {60, 0, 120},       //
        {-180, 0, -120},    //
        {100, 279, 0},      // a grab far inside the control
        {100, 280, -120},   //
    };
    // The corner is point minus offset plus 60, divided by 120 with truncation toward zero, times
    // 120. So 2940 + 60 = 3000 makes 25 steps, while 2939 stops at 24; -179 + 60 = -119 still
    // truncates to 0.
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.point << " grabbed at " << row.offset);
        EXPECT_EQ(FieldDesign::SnapToGrid(row.point, row.offset), row.corner);
    }
    EXPECT_EQ(FieldDesign::SnapToGrid(QPoint(2900, 4000), QPoint(0, 0)), QPoint(2880, 3960));
}

TEST(FieldDesign, LabelsAndTheSelectionBoxStandByTheField) {
    // A label starts 2760 to the left of its field's corner and 60 below it, so a field at x = 0
    // gets a label at a negative x.
    EXPECT_EQ(FieldDesign::StandardLabel(QPoint(2880, 3960)), QRect(120, 4020, 2655, 255));
    EXPECT_EQ(FieldDesign::StandardLabel(QPoint(0, 0)), QRect(-2760, 60, 2655, 255));
    // The box stands 15 outside each edge, so a width of 4935 becomes 4965.
    EXPECT_EQ(FieldDesign::SelectionBox(QRect(2880, 3960, 4935, 375)),
              QRect(2865, 3945, 4965, 405));
}

TEST(FieldDesign, PaletteSourcesMakeTheirFieldsAndNames) {
    struct Row {
        const char* source;
        int32_t kind;
        int highest;
        const char* name;
        QSize size;
        bool labelled;
    };
    const Row rows[] = {
        {"lblNewField", FieldKind::kText, 6, "Field7", {4935, 375}, true},
        {"LBLNEWFIELD", FieldKind::kText, 0, "Field1", {4935, 375}, true},
        {"chkNewField", FieldKind::kOnOff, 7, "Field8", {4935, 240}, true},
        {"cmdNewURL", FieldKind::kWebAddress, 0, "URL1", {570, 570}, false},
        {"cmdNewResource", FieldKind::kLinkedFile, 12, "Resource13", {570, 570}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        // Source names match in either case; an unknown or empty one gives null, hence the ASSERT
        // before the pointer is read.
        const FieldDesign::NewField* field = FieldDesign::NewFieldFrom(QLatin1String(row.source));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->Kind, row.kind);
        EXPECT_EQ(FieldDesign::NewFieldName(*field, row.highest), QLatin1String(row.name));
        EXPECT_EQ(field->Size, row.size);
        EXPECT_EQ(field->Labelled, row.labelled);
        EXPECT_EQ(field->LabelControl, row.kind == FieldKind::kText);
    }
    EXPECT_EQ(FieldDesign::NewFieldFrom(QStringLiteral("txtField")), nullptr);
    EXPECT_EQ(FieldDesign::NewFieldFrom(QString()), nullptr);
}
