// What a large report and its card window leave behind once they are closed: the program's
// resident memory comes back to within a fifth of what it was before the file was opened; and
// what the making of a large report holds at its height, a report made while another is shown
// included.
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/ModalDialogSupport.h"
#include "cards/windows/frmRecordiaReport.h"
#include "cards/windows/frmReportDisplay.h"
#include "common/HeapUse.h"
#include "common/ProcessMemory.h"
#include "platform/base/FreedMemory.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"

namespace {

class CardMemoryTest : public CardWindowTest {
  protected:
    // A find-view card file of count cards, each with a line of free text and six fields.
    QString ManyCards(const QString& name, int count) {
        const QString path = folder.filePath(name);
        CardFile::CreateNewDataBase(path, kCardFindView);
        auto file = CardFile::OpenDatabase(path, false);
        jet::Transaction transaction(file->DataBase());
        auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable);
        for (int i = 0; i < count; ++i) {
            cards->AddNew();
            cards->SetValue(QStringLiteral("CardName"), QStringLiteral("Card %1").arg(i, 6));
            cards->SetValue(QStringLiteral("FreeText"),
                            QStringLiteral("{\\rtf1\\ansi\\f0\\fs20 Card {\\b %1}\\par}").arg(i));
            for (int n = 1; n <= 6; ++n) {
                cards->SetValue(QStringLiteral("Field%1").arg(n),
                                QStringLiteral("value %1.%2").arg(i).arg(n));
            }
            cards->Update();
        }
        transaction.Commit();
        return path;
    }

    // The file opened in the find view, its label report made through the Create Report
    // dialog (OK with Enter) and shown, then the report and the card window closed, as a user
    // does; returns once the loop has had what the closing left to it.
    void ReportAndClose(const QString& path) {
        frmRecordia* window = Open(path, kCardFindView);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WithModalDialog<frmRecordiaReport>(
            [&] { window->ShowExportDialog(0); },
            [](frmRecordiaReport* dialog) { QTest::keyClick(dialog, Qt::Key_Return); }));
        frmReportDisplay* display = frmReportDisplay::Existing();
        ASSERT_NE(display, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(display));
        display->close();
        const QPointer<frmRecordia> watched = window;
        SubWindowOf(window)->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 20000));
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};

TEST_F(CardMemoryTest, ClosingALargeReportAndItsCardWindowGivesTheirMemoryBack) {
    // A first report loads what stays for good (fonts, code, Qt's caches, the memory pools of
    // the threads that read reports); what the program then holds free is given back, so
    // that only the second report of the same file counts.
    const QString large = ManyCards(QStringLiteral("many.tbr"), 20000);
    ReportAndClose(large);
    General::ReturnFreedMemory();
    const double before = ProcessMemory::ResidentMebibytes();
    ASSERT_GT(before, 0);
    ReportAndClose(large);
    EXPECT_LE(ProcessMemory::ResidentMebibytes(), before * 1.2)
        << "before the file was opened: " << before << " MiB";
}

}  // namespace

// The export of a large card set never holds much more at its height than the export shown
// holds once it is made (its document and its text kept for saving): the rows read go part by
// part as the cards are made, and the cards as their lines are written.
TEST_F(CardMemoryTest, ExportingALargeCardSetHoldsLittleMoreThanTheExportShown) {
    const QString large = ManyCards(QStringLiteral("many.tbr"), 100000);
    frmRecordia* window = Open(large, kCardFindView);
    ASSERT_NE(window, nullptr);
    General::ReturnFreedMemory();
    const size_t before = HeapInUse();
    size_t peak = 0;
    ASSERT_TRUE(WithModalDialog<frmRecordiaReport>([&] { window->ShowExportDialog(1); },
                                                   [&](frmRecordiaReport* dialog) {
                                                       peak = HeapPeakWhile([&] {
                                                           QTest::keyClick(dialog, Qt::Key_Return);
                                                       });
                                                   }));
    frmReportDisplay* display = frmReportDisplay::Existing();
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(display));
    const size_t withExport = HeapInUse();
    ASSERT_GT(withExport, before) << "the export shown reads as no heap";
    const size_t shown = withExport - before;
    ASSERT_GT(display->txtRichText->document()->blockCount(), 100000);
    EXPECT_LE(peak - before, shown * 13 / 10)
        << "the export shown holds " << Mebibytes(shown) << " MiB, its making held "
        << Mebibytes(peak - before) << " MiB";
    display->close();
}

// A report made while an earlier one is shown holds no more at its height than the first did:
// the text shown goes, document and layout with it, before the new cards are read.
TEST_F(CardMemoryTest, AReportMadeWhileAnotherIsShownHoldsNoMoreThanTheFirst) {
    constexpr int kCards = 40000;
    const QString large = ManyCards(QStringLiteral("many.tbr"), kCards);
    frmRecordia* window = Open(large, kCardFindView);
    ASSERT_NE(window, nullptr);
    General::ReturnFreedMemory();
    const size_t before = HeapInUse();
    // The label report made with OK (Enter): the most heap in use meanwhile, above before.
    const auto reportHeight = [&] {
        size_t peak = 0;
        EXPECT_TRUE(WithModalDialog<frmRecordiaReport>(
            [&] { window->ShowExportDialog(0); },
            [&](frmRecordiaReport* dialog) {
                peak = HeapPeakWhile([&] { QTest::keyClick(dialog, Qt::Key_Return); });
            }));
        return peak - before;
    };
    const size_t first = reportHeight();
    ASSERT_GT(first, size_t{1} << 20) << "the heap figure hardly grew while a report was made";
    frmReportDisplay* display = frmReportDisplay::Existing();
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(display));
    const size_t shown = HeapInUse() - before;
    const QTextDocument* document = display->txtRichText->document();
    const QString firstCard = document->firstBlock().text();
    const QString lastCard = document->lastBlock().text();

    const size_t again = reportHeight();
    document = display->txtRichText->document();
    ASSERT_EQ(document->blockCount(), kCards);
    EXPECT_EQ(document->firstBlock().text(), firstCard);
    EXPECT_EQ(document->lastBlock().text(), lastCard);
    EXPECT_LE(again, first * 11 / 10)
        << "the first report held " << Mebibytes(first) << " MiB at its height, the one made "
        << "while it was shown " << Mebibytes(again) << " MiB; the report shown holds "
        << Mebibytes(shown) << " MiB";
    display->close();
}
