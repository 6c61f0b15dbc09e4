/*
 * Drives the new-file chooser on a real main window while the tool windows behind it are the
 * fixture's fakes. A button press goes through the chooser to the document opener, which asks the
 * registered factory for a window and enters it in the document table; the tests read that table
 * and the fakes' log. File dialogs and message boxes are answered by responders, so nothing waits
 * for a user.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include "FrameFixture.h"
#include "frame/frmMDI.h"
#include "frame/frmNewFile.h"
#include "platform/base/AppError.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/MessageBox.h"

namespace {

class Chooser : public FrameFixture {
  protected:
    // The base comes first, so the document table is fresh and the fake factories are registered
    // before the frame exists.
    void SetUp() override {
        FrameFixture::SetUp();
        frame = new frmMDI;
        frame->MDIForm_Load(false);
    }
    // The frame has to go before the base TearDown, which deletes every top-level widget still
    // left. In the other order the frame would be deleted twice.
    void TearDown() override {
        CommonDialog::SetResponder({});
        delete frame;
        FrameFixture::TearDown();
    }
    frmMDI* frame = nullptr;
};

}  // namespace

TEST_F(Chooser, LoadsItsTextsAndPictures) {
    frmNewFile chooser(frame);
    EXPECT_EQ(QStringLiteral("New File"), chooser.windowTitle());
    EXPECT_EQ(QStringLiteral("Click on the type of file you wish to create"),
              chooser.lblSelect->text());
    const QStringList texts = {
        "&Open an Existing File", "New\nC&hartora Graph", "New\n&Gridora File",
        "New\nO&ptora File",      "New\n&Recordia File",  "New\n&Seekora File",
    };
    ASSERT_EQ(6, chooser.Command1.size());
    // Collects the letter after each ampersand in lower case: o, h, g, p, r and s. Six entries at
    // the end mean that no two buttons share an Alt key.
    QSet<QChar> accelerators;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        QToolButton* button = chooser.Command1[i];
        // Long captions wrap onto more lines; compare the words.
        EXPECT_EQ(QString(texts[i]).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                  button->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
        EXPECT_TRUE(button->isEnabled());
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(QSize(97, 73), button->size());
        const qsizetype mark = button->text().indexOf(QLatin1Char('&'));
        // Without this stop a caption lacking an ampersand would give -1, and the next line would
        // take its first character as the accelerator.
        ASSERT_GE(mark, 0);
        accelerators.insert(button->text().at(mark + 1).toLower());
    }
    EXPECT_EQ(6, accelerators.size());
    EXPECT_EQ(QPoint(8, 48), chooser.Command1[0]->pos());
    EXPECT_EQ(QPoint(216, 128), chooser.Command1[5]->pos());
}

TEST_F(Chooser, EachNewButtonOpensItsKindThroughTheOpener) {
    struct Row {
        int button;
        int32_t type;
        const char* caption;
    };
    const Row rows[] = {
        {1, kGraphPlotter, "Chartora- Untitled:1"},  {2, kSpreadsheet, "Gridora- Untitled:1"},
        {3, kCardPictureView, "Optora- Untitled:1"}, {4, kCardCardView, "Recordia- Untitled:1"},
        {5, kCardFindView, "Seekora- Untitled:1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        // Emptying the table makes each pass use slot 0 again, which is why every expected caption
        // ends in ":1".
        General::ResetDocuments();
        log.clear();
        frmNewFile chooser(frame);
        chooser.show();
        chooser.Command1[row.button]->click();
        EXPECT_FALSE(chooser.isVisible());
        ASSERT_NE(nullptr, FakeAt(0));
        EXPECT_EQ(row.type, FakeAt(0)->DocType());
        EXPECT_EQ(row.type, General::Documents[0].DocType);
        EXPECT_EQ(QString::fromUtf8(row.caption), FakeAt(0)->windowTitle());
        // The two spaces enclose an empty file name. The fake notes its visibility when it is
        // given the name, so this also proves that the window was shown first.
        EXPECT_TRUE(log.contains(QStringLiteral("file  visible")));
        // Deletes the window that holds the fake, and the fake with it as its child. Its
        // destructor frees the slot, so this has to happen before the next pass resets the table.
        delete FakeAt(0)->parentWidget();
    }
}

TEST_F(Chooser, OpenButtonShowsTheOpenDialogWithAllKinds) {
    int dialogs = 0;
    // Returning true stands for a confirmed dialog. The upper-case .TBG must still lead to a
    // spreadsheet window.
    CommonDialog::SetResponder([&dialogs](CommonDialog::Kind, CommonDialog& dialog) {
        ++dialogs;
        EXPECT_EQ(1, dialog.FilterIndex);
        dialog.FileName = QStringLiteral("/data/Plan.TBG");
        return true;
    });
    frmNewFile chooser(frame);
    chooser.Command1[0]->click();
    EXPECT_EQ(1, dialogs);
    ASSERT_NE(nullptr, FakeAt(0));
    EXPECT_EQ(kSpreadsheet, FakeAt(0)->DocType());
}

TEST_F(Chooser, ErrorInAButtonIsShownAndTheProgramGoesOn) {
    MessageBox::ScopedResponder boxes;
    // Replaces the fixture's factory for this kind only; the base TearDown clears all five, so it
    // does not reach other tests.
    General::RegisterToolWindowFactory(kGraphPlotter, [](int32_t) -> ToolWindow* {
        throw AppError(7, QStringLiteral("Out of memory"));
    });
    frmNewFile chooser(frame);
    // The error must be caught below click(): it has to end up in one message box, with the slot
    // given back, and not leave the button's handler.
    chooser.Command1[1]->click();
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(QStringLiteral("Error 7: Out of memory"), boxes.Boxes()[0].text);
    EXPECT_TRUE(General::Documents[0].Free);
}

TEST_F(Chooser, FrameLoadShowsItModallyUntilAButtonIsPressed) {
    // ShowNewFileChooser does not return until the chooser closes, so the press is queued
    // beforehand and runs from the event loop inside that call.
    QTimer::singleShot(0, frame, [this] {
        frmNewFile* chooser = frame->NewFileChooser();
        ASSERT_NE(nullptr, chooser);
        EXPECT_TRUE(chooser->isModal());
        chooser->Command1[2]->click();
    });
    frame->ShowNewFileChooser();
    EXPECT_EQ(nullptr, frame->NewFileChooser());
    ASSERT_NE(nullptr, FakeAt(0));
    EXPECT_EQ(kSpreadsheet, FakeAt(0)->DocType());
}
