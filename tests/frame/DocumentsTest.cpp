/*
 * Checks the document table and the opener that fills it, with fake windows in place of the real
 * tools. Opening picks a free slot or adds one, has the factory for the kind make a window, and
 * then gives it tag, caption and file name in a fixed order. The tag links a window back to its
 * slot, and a window's destructor uses it to free the slot. The failure tests break this chain at
 * different steps and expect the table to end up as it began.
 */
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "frame/Documents.h"
#include "platform/base/AppError.h"

using General::Documents;
using General::OpenDocumentWindow;

using DocumentTable = FrameFixture;

TEST_F(DocumentTable, FirstDocumentTakesSlotZeroAndIsNumberedOne) {
    // A fresh table already holds one free slot, so the first document fills it and the table does
    // not grow. Slots count from 0 and captions from 1, hence tag "0" beside "Untitled:1".
    ASSERT_EQ(1u, Documents.size());
    EXPECT_TRUE(Documents[0].Free);

    EXPECT_EQ(0, OpenDocumentWindow(kGraphPlotter, QString()));
    ASSERT_EQ(1u, Documents.size());
    EXPECT_FALSE(Documents[0].Free);
    EXPECT_FALSE(Documents[0].Modified);
    EXPECT_EQ(kGraphPlotter, Documents[0].DocType);
    ASSERT_NE(nullptr, FakeAt(0));
    EXPECT_EQ(QStringLiteral("Chartora- Untitled:1"), FakeAt(0)->windowTitle());
    EXPECT_EQ(QStringLiteral("0"), FakeAt(0)->Tag());
}

TEST_F(DocumentTable, OpenerLoadsCaptionsShowsThenGivesTheFileName) {
    OpenDocumentWindow(kSpreadsheet, QStringLiteral("/data/Plan.tbg"));
    // "load" is logged by the first SetTag, so the tag has to come before the caption. The file
    // name comes last, when the window is already visible.
    const QStringList expected = {
        QStringLiteral("load"),
        QStringLiteral("caption Gridora- Untitled:1"),
        QStringLiteral("show"),
        QStringLiteral("file /data/Plan.tbg visible"),
    };
    EXPECT_EQ(expected, log);
}

TEST_F(DocumentTable, CaptionsNameEachKind) {
    struct Row {
        int32_t type;
        const char* caption;
    };
    // The number is the slot plus one, not a count for each kind: the only Gridora window gets 5
    // because it sits in slot 4.
    const Row rows[] = {
        {kGraphPlotter, "Chartora- Untitled:1"}, {kCardPictureView, "Optora- Untitled:2"},
        {kCardCardView, "Recordia- Untitled:3"}, {kCardFindView, "Seekora- Untitled:4"},
        {kSpreadsheet, "Gridora- Untitled:5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        const int32_t slot = OpenDocumentWindow(row.type, QString());
        EXPECT_EQ(QString::fromUtf8(row.caption), FakeAt(slot)->windowTitle());
        EXPECT_EQ(row.type, FakeAt(slot)->DocType());
    }
}

TEST_F(DocumentTable, ClosedSlotIsReusedAndTheTableKeepsItsSize) {
    ASSERT_EQ(0, OpenDocumentWindow(kGraphPlotter, QString()));
    ASSERT_EQ(1, OpenDocumentWindow(kSpreadsheet, QString()));
    // The fake's destructor calls FreeSlot, which clears the entry without removing it. Slot 1
    // therefore keeps its index, and the next document takes slot 0 and the number 1 again.
    delete FakeAt(0);
    EXPECT_TRUE(Documents[0].Free);
    EXPECT_EQ(nullptr, Documents[0].Form);

    EXPECT_EQ(0, OpenDocumentWindow(kCardCardView, QString()));
    EXPECT_EQ(2u, Documents.size());
    EXPECT_EQ(QStringLiteral("Recordia- Untitled:1"), FakeAt(0)->windowTitle());
}

TEST_F(DocumentTable, FullTableGrowsByOneSlot) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(i, OpenDocumentWindow(kGraphPlotter, QString()));
    EXPECT_EQ(3u, Documents.size());
    // With slots 0 to 2 taken there is no free one, so a fourth is added and its caption says 4.
    EXPECT_EQ(3, OpenDocumentWindow(kGraphPlotter, QString()));
    EXPECT_EQ(4u, Documents.size());
    EXPECT_EQ(QStringLiteral("Chartora- Untitled:4"), FakeAt(3)->windowTitle());
}

TEST_F(DocumentTable, FailuresGiveTheSlotBackAndLeaveNoWindow) {
    struct Row {
        const char* name;
        bool failLoad;
        bool failFileName;
        int32_t error;
    };
    // The first row throws from SetTag, before the window is shown; the second throws from
    // SetFileName, after it is visible. Both need the same cleanup.
    const Row rows[] = {
        {"window load fails", true, false, 7},
        {"file cannot be read", false, true, 53},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        configure = [&row](FakeToolWindow& window) {
            window.failLoad = row.failLoad;
            window.failFileName = row.failFileName;
        };
        try {
            OpenDocumentWindow(kGraphPlotter, QStringLiteral("/data/Broken.tbh"));
            ADD_FAILURE() << "no error";
        } catch (const AppError& error) {
            EXPECT_EQ(row.error, error.Number());
        }
        ASSERT_EQ(1u, Documents.size());
        EXPECT_TRUE(Documents[0].Free);
        EXPECT_EQ(nullptr, Documents[0].Form);
        // The window must really be gone here, not just hidden. The test runs no event loop of its
        // own before this check.
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
    }
    // The hook refers to the loop's row, so it has to be cleared before another window is made.
    configure = nullptr;
    EXPECT_EQ(0, OpenDocumentWindow(kGraphPlotter, QString()));
}

TEST_F(DocumentTable, FactoryThatFailsGivesTheSlotBack) {
    General::RegisterToolWindowFactory(kSpreadsheet, [](int32_t) -> ToolWindow* {
        throw AppError(7, QStringLiteral("Out of memory"));
    });
    EXPECT_THROW(OpenDocumentWindow(kSpreadsheet, QString()), AppError);
    // A factory that returns null must count as a failure too, just like one that throws.
    General::RegisterToolWindowFactory(kSpreadsheet,
                                       [](int32_t) -> ToolWindow* { return nullptr; });
    EXPECT_THROW(OpenDocumentWindow(kSpreadsheet, QString()), AppError);
    EXPECT_TRUE(Documents[0].Free);
    EXPECT_EQ(1u, Documents.size());
}

TEST_F(DocumentTable, KindWithoutAToolSaysSo) {
    // Registering an empty function leaves this kind without a factory.
    General::RegisterToolWindowFactory(kCardFindView, {});
    try {
        OpenDocumentWindow(kCardFindView, QString());
        ADD_FAILURE() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(General::kToolNotAvailable, error.Number());
        // The message has to name the tool, so the user knows which kind is unavailable.
        EXPECT_TRUE(error.Description().contains(QStringLiteral("Seekora")));
    }
    EXPECT_TRUE(Documents[0].Free);
}

TEST_F(DocumentTable, SlotOfReadsTheTag) {
    OpenDocumentWindow(kGraphPlotter, QString());
    OpenDocumentWindow(kGraphPlotter, QString());
    EXPECT_EQ(&Documents[1], General::SlotOf(*FakeAt(1)));

    // This window was not made by the opener and has no tag. "7" lies beyond the two slots in use
    // and "x" is no number; each must give null instead of an index into the table.
    FakeToolWindow loose(kGraphPlotter);
    EXPECT_EQ(nullptr, General::SlotOf(loose));
    loose.SetTag(QStringLiteral("7"));
    EXPECT_EQ(nullptr, General::SlotOf(loose));
    loose.SetTag(QStringLiteral("x"));
    EXPECT_EQ(nullptr, General::SlotOf(loose));
}

TEST_F(DocumentTable, FreeSlotLeavesAnotherWindowsSlotAlone) {
    OpenDocumentWindow(kGraphPlotter, QString());
    FakeToolWindow stray(kGraphPlotter);
    // The stray window claims slot 0, but that entry's Form is another window. FreeSlot must
    // therefore compare the window as well as the tag.
    stray.SetTag(QStringLiteral("0"));
    General::FreeSlot(stray);
    EXPECT_FALSE(Documents[0].Free);
    EXPECT_NE(nullptr, Documents[0].Form);
    // The destructor calls FreeSlot once more, and without a tag it no longer points at slot 0.
    stray.SetTag(QString());
}
