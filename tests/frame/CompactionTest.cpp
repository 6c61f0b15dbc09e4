/*
 * Checks database compaction from the frame's utilities menu down to the replaceable engine
 * function. The menu path asks for a file, runs the engine and reports the outcome in a message
 * box, while a direct call to MDICompactDatabase passes errors on to its caller. The tests swap in
 * engines that change the bytes visibly, throw or are absent, and then compare the card file's
 * contents. The temporary path, the engine and the dialog responder are global, so the fixture
 * puts them back after each test.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "FrameFixture.h"
#include "common/TestSupport.h"
#include "frame/DatabaseCompaction.h"
#include "frame/frmMDI.h"
#include "platform/base/AppError.h"
#include "platform/base/Globals.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/MessageBox.h"

namespace {

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A compaction that writes the source's bytes in upper case, so its work can be seen.
void UpperCaseCompaction(const QString& source, const QString& destination) {
    QFile in(source);
    // Throws before anything is written, so an unreadable source leaves the destination untouched.
    if (!in.open(QIODevice::ReadOnly)) throw AppError(3044, QStringLiteral("not a card file"));
    // The source is read to its end before WriteFile opens and truncates the destination. This
    // order lets both be the same path, as they are when a file is compacted in place.
    WriteFile(destination, in.readAll().toUpper());
}

class Compaction : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        ASSERT_TRUE(scratch.isValid());
        // Saved before it is overwritten, as the path is shared with every other test in the
        // program.
        savedTempPath = General::TempPath;
        General::TempPath = scratch.path() + QStringLiteral("/temp");
        QDir().mkpath(General::TempPath);
        card = scratch.path() + QStringLiteral("/Cards.tbr");
        WriteFile(card, "cards");
        General::CompactionEngine = UpperCaseCompaction;
        frame = new frmMDI;
        frame->MDIForm_Load(false);
        CommonDialog::SetResponder([this](CommonDialog::Kind, CommonDialog& dialog) {
            // Keeps a copy of the dialog as the frame set it up, before the answer is filled in,
            // so title, filter and flags can be checked later.
            seen.push_back(dialog);
            dialog.FileName = chosen;
            return !chosen.isEmpty();
        });
    }
    // The responder captures this fixture and the engine may capture a test's locals, so both are
    // cleared before those objects could be used again.
    void TearDown() override {
        CommonDialog::SetResponder({});
        General::CompactionEngine = nullptr;
        General::TempPath = savedTempPath;
        delete frame;
        FrameFixture::TearDown();
    }

    QTemporaryDir scratch;
    QString savedTempPath;
    QString card;
    // The file the dialog answers with; empty stands for a cancelled dialog.
    QString chosen;
    // One entry for each dialog shown, so an empty list proves that none appeared.
    std::vector<CommonDialog> seen;
    frmMDI* frame = nullptr;
};

}  // namespace

TEST_F(Compaction, MenuCompactsTheChosenFileAndSaysSo) {
    MessageBox::ScopedResponder boxes;
    chosen = card;
    frame->SubUtilitiesMenu_Click(0);
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(QStringLiteral("Compact Database"), seen[0].DialogTitle);
    EXPECT_EQ(QStringLiteral("Tabulon Database Files|*.tbr"), seen[0].Filter);
    EXPECT_EQ(1, seen[0].FilterIndex);
    EXPECT_EQ(0x281806, seen[0].Flags);
    // Upper case shows that the engine's output, not the original, is now in the card file.
    EXPECT_EQ(QByteArray("CARDS"), TestSupport::ReadFile(card));
    EXPECT_FALSE(QFile::exists(General::TempPath + QStringLiteral("/Tabulon.tmp")));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(QStringLiteral("Database successfully compacted"), boxes.Boxes()[0].text);
    EXPECT_EQ(MessageBox::kInformation, boxes.Boxes()[0].style);
}

TEST_F(Compaction, WithoutATemporaryFolderItSaysSoAndShowsNoDialog) {
    MessageBox::ScopedResponder boxes;
    // Cleared after SetUp has saved the old value, so TearDown still restores it.
    General::TempPath.clear();
    chosen = card;
    frame->SubUtilitiesMenu_Click(0);
    EXPECT_TRUE(seen.empty());
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(
        QStringLiteral("You cannot compact a database because there is no temporary path set."),
        boxes.Boxes()[0].text);
    EXPECT_EQ(QStringLiteral("Tabulon"), boxes.Boxes()[0].title);
    EXPECT_EQ(QByteArray("cards"), TestSupport::ReadFile(card));
}

TEST_F(Compaction, FailureOrCancelLeavesTheFileAndClaimsNoSuccess) {
    struct Row {
        const char* name;
        bool cancel;
        General::CompactionFunction engine;
        const char* reason;  // in the message; none for a cancelled dialog
    };
    // A null reason marks the row in which no message may appear. The row without an engine passes
    // an empty function, which must be reported like a failure instead of being called.
    const Row rows[] = {
        {"cancelled", true, UpperCaseCompaction, nullptr},
        {"engine fails", false,
         [](const QString&, const QString&) { throw AppError(3049, QStringLiteral("damaged")); },
         "damaged"},
        {"no engine", false, nullptr, "cannot be compacted"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Made anew for each row, so the number of boxes starts at zero every time.
        MessageBox::ScopedResponder boxes;
        General::CompactionEngine = row.engine;
        chosen = row.cancel ? QString() : card;
        frame->SubUtilitiesMenu_Click(0);
        // Each row has to leave the card as it was, which also lets the next row start from the
        // same bytes.
        EXPECT_EQ(QByteArray("cards"), TestSupport::ReadFile(card));
        if (row.reason == nullptr) {
            EXPECT_TRUE(boxes.Boxes().empty());
            continue;
        }
        ASSERT_EQ(1u, boxes.Boxes().size());
        // The message must name both the file and the cause, so the user can tell which database
        // was not compacted.
        EXPECT_TRUE(boxes.Boxes()[0].text.contains("Cards.tbr"));
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(row.reason));
        EXPECT_NE(QStringLiteral("Database successfully compacted"), boxes.Boxes()[0].text);
    }
}

TEST_F(Compaction, CompactsInPlaceAndRemovesAStaleScratchFile) {
    const QString stale = General::TempPath + QStringLiteral("/Tabulon.tmp");
    WriteFile(stale, "stale");
    QString source;
    QString destination;
    // Wraps the upper-case engine to record its arguments. Both turn out to be the card itself,
    // and this engine never touches Tabulon.tmp, so removing the stale file falls to the frame.
    General::CompactionEngine = [&](const QString& from, const QString& to) {
        source = from;
        destination = to;
        UpperCaseCompaction(from, to);
    };
    frame->MDICompactDatabase(card);
    EXPECT_EQ(card, source);
    EXPECT_EQ(card, destination);
    EXPECT_EQ(QByteArray("CARDS"), TestSupport::ReadFile(card));
    EXPECT_FALSE(QFile::exists(stale));
}

// Calls the method without the menu, so the engine's error arrives with its number intact and is
// not turned into a message box.
TEST_F(Compaction, ErrorsReachTheCaller) {
    General::CompactionEngine = [](const QString&, const QString&) {
        throw AppError(3049, QStringLiteral("damaged"));
    };
    try {
        frame->MDICompactDatabase(card);
        ADD_FAILURE() << "no error";
    } catch (const AppError& error) {
        EXPECT_EQ(3049, error.Number());
    }
    // An override cursor set for the work must also be taken back when the engine throws, or the
    // program would keep showing it.
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    General::TempPath.clear();
    EXPECT_THROW(frame->MDICompactDatabase(card), AppError);
}
