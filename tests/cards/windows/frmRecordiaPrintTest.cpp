/*
 * Prints cards through the card window's print dialog into PDF files and reads these back as text,
 * word boxes or pixels. A fixture test stores a card file, opens it into window, puts a
 * ScopedPdfPrinter in force and then works the modal dialog from a callback, because
 * ShowPrintDialog does not return while the dialog is up. What came out is checked once the dialog
 * has gone, often along with the card still shown. The arithmetic that turns a typed range into
 * record positions is tested by itself, without a window or a printer.
 */
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <functional>

#include "cards/model/CardTestFiles.h"
#include "cards/model/FieldKind.h"
#include "cards/model/ReportTestSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/frmRecordiaPrint.h"
#include "common/TestSupport.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/jet/Recordset.h"

namespace {

// Pads to two digits, so 7 gives "Card 07". The search in OpenTwenty and the page pattern in
// PrintSelection both count on that width.
QString CardName(int number) {
    return QStringLiteral("Card %1").arg(number, 2, 10, QLatin1Char('0'));
}

// A word pdftotext found on a page, with its box in points.
struct Word {
    // Find compares this text whole, as pdftotext splits it at blanks; "Barn owl" would be two
    // words.
    QString Text;
    double Left;
    double Top;
    double Right;
};

// The same number is passed as first and last page, so the words come from that page alone,
// counted from 1. The closing "-" sends the result to standard output instead of a file.
std::vector<Word> PdfWords(const QString& pdf, int page) {
    const QString number = QString::number(page);
    const QString html = RunPoppler(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-bbox"), QStringLiteral("-f"), number,
                                     QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
    // The bottom edge, yMax, is passed over by the part before the closing bracket. Entities in
    // the text are not turned back, so an ampersand would stay in its escaped form.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)"
                       "</word>"));
    std::vector<Word> words;
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        // The tag gives left, top, right and then the text, while Word starts with the text; hence
        // capture 4 comes first.
        words.push_back({found.captured(4), found.captured(1).toDouble(),
                         found.captured(2).toDouble(), found.captured(3).toDouble()});
    }
    return words;
}

// Grey runs from 0 for black to 255 for white. Dots of 200 and lighter count as paper, so faint
// smoothing alone does not make a page printed.
bool HasInk(const QImage& page) {
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 200) return true;
        }
    }
    return false;
}

// The result points into the caller's vector and holds only while that vector lives unchanged. It
// is null when no word matches, so tests assert on it before they read a position.
const Word* Find(const std::vector<Word>& words, const QString& text) {
    for (const Word& word : words) {
        if (word.Text == text) return &word;
    }
    return nullptr;
}

// The helpers work on window, so a test has to open a card file before it calls ShowCard,
// WithPrintDialog or PrintSelection.
class CardPrintTest : public CardWindowTest {
  protected:
    // Twenty cards, "Card 01" to "Card 20"; card 7 has the keyword "wren" in its third slot.
    frmRecordia* OpenTwenty(int16_t view = kCardCardView) {
        QStringList names;
        for (int i = 1; i <= 20; ++i) names << CardName(i);
        const QString path = CardFileWith(QStringLiteral("twenty.tbr"), names, view);
        {
            // The block lets go of the file and the recordset before Open has the window read the
            // same file.
            auto file = CardFile::OpenDatabase(path, false);
            const int32_t wren = AddKeyword(*file, QStringLiteral("wren"));
            auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable);
            EXPECT_TRUE(cards->FindFirst(QStringLiteral("CardName = 'Card 07'")));
            cards->Edit();
            // The slot holds the number AddKeyword returned, not the word; the printed "wren" has
            // to be looked up through it.
            cards->SetValue(QStringLiteral("Keyword3"), wren);
            cards->Update();
        }
        window = Open(path, view);
        return window;
    }

    // Goes to a card as a user does, by typing its number, counted from 1, and pressing Return.
    // The assertion ends only this helper, not the test that called it.
    void ShowCard(int number) {
        window->txtRecordNo->setFocus();
        window->txtRecordNo->selectAll();
        QTest::keyClicks(window->txtRecordNo, QString::number(number));
        QTest::keyClick(window->txtRecordNo, Qt::Key_Return);
        ASSERT_EQ(window->txtName->text(), CardName(number));
    }

    // Shows the print dialog as the card window does and lets drive work in it; a dialog the
    // driving leaves open is cancelled.
    void WithPrintDialog(const std::function<void(frmRecordiaPrint&)>& drive) {
        bool shown = false;
        // Queued before the dialog opens, the call runs inside the dialog's own event loop, when
        // it is the active modal widget. Calling drive after ShowPrintDialog would be too late, as
        // the dialog has closed by then.
        QTimer::singleShot(0, frame, [&] {
            auto* dialog = qobject_cast<frmRecordiaPrint*>(QApplication::activeModalWidget());
            if (dialog == nullptr) return;
            shown = true;
            drive(*dialog);
            // Without this a drive that presses neither OK nor Cancel would leave ShowPrintDialog
            // waiting for good.
            if (dialog->isVisible()) dialog->reject();
        });
        window->ShowPrintDialog();
        EXPECT_TRUE(shown) << "the print dialog showed";
        // A cancelled dialog goes once the event loop has it back, as after a user's Cancel.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A radio button takes clicks only on its indicator and caption, so the centre of a wide one
    // could miss. Six pixels from the left edge hits the indicator, and a push button takes the
    // click there too.
    static void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    }

    // The keys replace the selected text and pass through the box's own filtering, which setText
    // could bypass. An empty text sends no key, so the box keeps what it held.
    static void Retype(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // Both ends go into the name, "range 5-8.pdf" for 5 and 8, so a test can find the file
    // PrintSelection wrote and successive ranges do not share one.
    QString RangePdf(const QString& from, const QString& to) const {
        return folder.filePath(QStringLiteral("range %1-%2.pdf").arg(from, to));
    }

    // Prints the range with Selection chosen; the names on each page printed.
    std::vector<QString> PrintSelection(const QString& from, const QString& to) {
        const QString pdf = RangePdf(from, to);
        ScopedPdfPrinter printer(pdf);
        WithPrintDialog([&](frmRecordiaPrint& dialog) {
            // Selection comes first: the boxes are disabled under the current card choice, and
            // choosing Selection fills them with the whole range, which the typing then replaces.
            Click(dialog.optRange[1]);
            Retype(dialog.txtRange[0], from);
            Retype(dialog.txtRange[1], to);
            Click(dialog.cmdOK);
        });
        std::vector<QString> pages;
        // No file means that nothing was printed and gives an empty list. A printed page without a
        // card name gives an empty string instead, so the two cases stay apart.
        if (!QFile::exists(pdf)) return pages;
        for (int page = 1; page <= PdfPages(pdf); ++page) {
            static const QRegularExpression name(QStringLiteral("Card \\d\\d"));
            const QRegularExpressionMatch found = name.match(PdfPageText(pdf, page));
            pages.push_back(found.hasMatch() ? found.captured() : QString());
        }
        return pages;
    }

    // Null until a test opens a card file; it is not deleted here.
    frmRecordia* window = nullptr;
};

}  // namespace

// Typed numbers count from 1 and resolved positions from 0, so 5 to 8 becomes 4 to 7. A range with
// nothing to print comes out with Last before First, as 9 to 3 gives 8 and 2, and an empty file
// gives 0 and -1.
TEST(CardPrintRange, HoldsTheNumbersToTheCardsThereAre) {
    struct Row {
        const char* name;
        CardPrintRange range;
        int current;
        int count;
        int first;
        int last;
    };
    // Each range is the current card choice, then the two box texts. With that choice set the
    // texts do not count: "3" and "9" with the current position 6 give 6 to 6. Position -1 with
    // twenty cards, a card not yet stored, is held to 0.
    const Row rows[] = {
        {"current card", {true, "3", "9"}, 6, 20, 6, 6},
        {"current card of a new card not yet stored", {true, "0", "0"}, -1, 20, 0, 0},
        {"five to eight", {false, "5", "8"}, 0, 20, 4, 7},
        {"to beyond the last card", {false, "18", "25"}, 0, 20, 17, 19},
        {"from 0", {false, "0", "2"}, 0, 20, 0, 1},
        {"an empty from", {false, "", "2"}, 0, 20, 0, 1},
        {"from after to", {false, "9", "3"}, 0, 20, 8, 2},
        {"no cards", {false, "1", "1"}, -1, 0, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CardPrintout::Positions positions =
            CardPrintout::Resolve(row.range, row.current, row.count);
        EXPECT_EQ(positions.First, row.first);
        EXPECT_EQ(positions.Last, row.last);
    }
}

TEST_F(CardPrintTest, CurrentCardPrintsTheCardShownOnOnePage) {
    OpenTwenty();
    ShowCard(7);
    const QString pdf = folder.filePath(QStringLiteral("current.pdf"));
    ScopedPdfPrinter printer(pdf);
    WithPrintDialog([&](frmRecordiaPrint& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print"));
        EXPECT_TRUE(dialog.optRange[0]->isChecked());
        // The boxes show the current card's number but cannot be edited until Selection is chosen.
        for (LimitedLineEdit* box : dialog.txtRange) {
            EXPECT_EQ(box->text(), QStringLiteral("7"));
            EXPECT_FALSE(box->isEnabled());
        }
        Click(dialog.cmdOK);
        EXPECT_FALSE(dialog.isVisible());
    });
    ASSERT_EQ(PdfPages(pdf), 1);
    const QString page = PdfPageText(pdf, 1);
    EXPECT_TRUE(page.contains(CardName(7))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("/20")));
    EXPECT_TRUE(page.contains(QStringLiteral("Keywords:")));
    EXPECT_TRUE(page.contains(QStringLiteral("wren"))) << "the card view's keyword boxes";
    EXPECT_EQ(window->txtName->text(), CardName(7)) << "the card shown stays";
    // Card 7 is at position 6, counted from 0; printing must leave the window's own recordset
    // there.
    EXPECT_EQ(window->MainTable()->AbsolutePosition(), 6);
}

TEST_F(CardPrintTest, SelectionPrintsOneCardAPageAndHoldsTheRangeToTheCardsThereAre) {
    OpenTwenty();
    ShowCard(12);
    // This dialog is only looked at. No OK is pressed, so WithPrintDialog cancels it and the texts
    // typed here do not carry over into the prints below.
    WithPrintDialog([](frmRecordiaPrint& dialog) {
        Click(dialog.optRange[1]);
        EXPECT_EQ(dialog.txtRange[0]->text(), QStringLiteral("1"));
        EXPECT_EQ(dialog.txtRange[1]->text(), QStringLiteral("20"));
        EXPECT_TRUE(dialog.txtRange[0]->isEnabled());
        EXPECT_EQ(dialog.focusWidget(), dialog.txtRange[0]);
        // Digits only, typed or pasted.
        Retype(dialog.txtRange[0], QStringLiteral("-a4.b"));
        EXPECT_EQ(dialog.txtRange[0]->text(), QStringLiteral("4"));
        // The blank, the comma and the letter drop out, which joins 1 and 7 to 17, and the 9 on
        // the next line is left behind.
        QApplication::clipboard()->setText(QStringLiteral("1 7,x\n9"));
        dialog.txtRange[1]->setFocus();
        dialog.txtRange[1]->selectAll();
        QTest::keyClick(dialog.txtRange[1], Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(dialog.txtRange[1]->text(), QStringLiteral("17")) << "up to the line break";
    });
    EXPECT_EQ(PrintSelection("5", "8"),
              (std::vector<QString>{CardName(5), CardName(6), CardName(7), CardName(8)}));
    // 25 is held to the twentieth card, so three pages come out rather than eight.
    EXPECT_EQ(PrintSelection("18", "25"),
              (std::vector<QString>{CardName(18), CardName(19), CardName(20)}));
    EXPECT_EQ(PrintSelection("0", "2"), (std::vector<QString>{CardName(1), CardName(2)}));
    EXPECT_EQ(PrintSelection("", "1"), std::vector<QString>{CardName(1)});
    EXPECT_TRUE(PrintSelection("9", "3").empty()) << "nothing printed, no file written";
    // The prints above ran through other cards, yet the window still shows the one it started on.
    EXPECT_EQ(window->txtName->text(), CardName(12));
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("12"));
}

// Compares pixels, so anything left over from the card before, or a layout that depends on the
// place in the range, shows up as a difference.
TEST_F(CardPrintTest, EachPageOfARangeIsTheCardAsItPrintsByItself) {
    OpenTwenty();
    ASSERT_EQ(PrintSelection("5", "8").size(), 4u);
    std::vector<QImage> pages;
    for (int page = 1; page <= 4; ++page) {
        pages.push_back(PdfPageImage(RangePdf("5", "8"), page));
        ASSERT_FALSE(pages.back().isNull()) << "page " << page;
        EXPECT_TRUE(HasInk(pages.back())) << "page " << page;
        // Compares the new page with each one before it: page 3 against pages 1 and 2. A range
        // that printed one card again and again would fail here.
        for (int before = 0; before + 1 < page; ++before) {
            EXPECT_NE(pages[static_cast<size_t>(before)], pages.back())
                << "pages " << before + 1 << " and " << page;
        }
    }
    // Card 6 is the second of 5 to 8, so its single print has to equal pages[1].
    ShowCard(6);
    const QString alone = folder.filePath(QStringLiteral("card 6.pdf"));
    {
        ScopedPdfPrinter printer(alone);
        WithPrintDialog([](frmRecordiaPrint& dialog) {
            Click(dialog.optRange[0]);  // the choice of Selection is kept
            Click(dialog.cmdOK);
        });
    }
    ASSERT_EQ(PdfPages(alone), 1);
    EXPECT_EQ(PdfPageImage(alone, 1), pages[1]);
    pages[1].save(TestSupport::ArtefactPath(QStringLiteral("card-print-range-page-2.png")));
}

// OK keeps the choice between current card and Selection but not the numbers, which are filled in
// anew each time. Cancel drops the choice as well.
TEST_F(CardPrintTest, TheDialogKeepsItsChoiceAfterOKAndStartsAfreshAfterCancel) {
    OpenTwenty();
    ShowCard(3);
    ScopedPdfPrinter printer(folder.filePath(QStringLiteral("kept.pdf")));
    WithPrintDialog([](frmRecordiaPrint& dialog) {
        Click(dialog.optRange[1]);
        // From stays at the 1 it was filled with, so this prints a single page. The 1 typed here
        // must not turn up in the next dialog.
        Retype(dialog.txtRange[1], QStringLiteral("1"));
        Click(dialog.cmdOK);
    });
    // Moving from card 3 to card 4 shows in the last dialog that its boxes are filled from the
    // card now shown.
    ShowCard(4);
    WithPrintDialog([](frmRecordiaPrint& dialog) {
        EXPECT_TRUE(dialog.optRange[1]->isChecked()) << "kept";
        EXPECT_EQ(dialog.txtRange[1]->text(), QStringLiteral("20")) << "filled again";
        Click(dialog.cmdCancel);
    });
    // Presses neither button; WithPrintDialog cancels it.
    WithPrintDialog([](frmRecordiaPrint& dialog) {
        EXPECT_TRUE(dialog.optRange[0]->isChecked()) << "a new dialog";
        EXPECT_EQ(dialog.txtRange[0]->text(), QStringLiteral("4"));
    });
}

// Card 21 is typed but not stored when the dialog opens. Had the count been taken before saving,
// 99 would be held to 20 and the third page would be missing.
TEST_F(CardPrintTest, APendingCardIsSavedBeforeTheRangeIsRead) {
    OpenTwenty();
    window->AddRecord();
    window->txtName->setFocus();
    QTest::keyClicks(window->txtName, QStringLiteral("Card 21"));
    EXPECT_EQ(PrintSelection("19", "99"),
              (std::vector<QString>{CardName(19), CardName(20), CardName(21)}));
    // The save has ended the edit, so no half-made card is left behind by printing.
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditNone);
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("21"));
}

TEST_F(CardPrintTest, APrinterThatFailsIsReportedAndTheCardShownStays) {
    OpenTwenty();
    ShowCard(2);
    // The folder does not exist, so the PDF cannot be created and printing fails after OK.
    ScopedPdfPrinter printer(folder.filePath(QStringLiteral("no such folder/cards.pdf")));
    MessageBox::ScopedResponder boxes;
    WithPrintDialog([](frmRecordiaPrint& dialog) { Click(dialog.cmdOK); });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              QStringLiteral("Error 482: The cards could not be printed on PDF File."));
    EXPECT_EQ(window->txtName->text(), CardName(2));
}

TEST_F(CardPrintTest, PrintingWithoutCardsIsRefused) {
    window = Open(CardFileWith(QStringLiteral("empty.tbr"), {}), kCardCardView);
    MessageBox::ScopedResponder boxes;
    // Called directly, as no dialog is to open: WithPrintDialog would report that none showed.
    window->ShowPrintDialog();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("There are no records to print"));
    // Only the bits under 0x70 are compared; others set in the style do not matter here.
    EXPECT_EQ(boxes.Boxes()[0].style & 0x70, MessageBox::kExclamation);
}

TEST_F(CardPrintTest, FieldsPrintTheirValuesWithTheLabelsToTheLeftAndOnOffFieldsOnlyTheirCaption) {
    const QString path = CardFileWith(QStringLiteral("fields.tbr"), {}, kCardFindView);
    {
        // The field, its label and the card are stored before the window opens, so the window
        // builds its layout from the finished file.
        auto file = CardFile::OpenDatabase(path, false);
        SetFieldLabel(*file, QStringLiteral("Field2"), QStringLiteral("Colour"));
        AddField(*file, QStringLiteral("Field7"), FieldKind::kOnOff, QStringLiteral("Stings"),
                 7200);
        AddCard(file->DataBase(), QStringLiteral("Wasp"),
                {{"Field2", QStringLiteral("yellow")}, {"Field7", true}});
    }
    window = Open(path, kCardFindView);
    const QString pdf = folder.filePath(QStringLiteral("fields.pdf"));
    ScopedPdfPrinter printer(pdf);
    WithPrintDialog([](frmRecordiaPrint& dialog) { Click(dialog.cmdOK); });
    const std::vector<Word> words = PdfWords(pdf, 1);
    const Word* label = Find(words, QStringLiteral("Colour"));
    const Word* value = Find(words, QStringLiteral("yellow"));
    ASSERT_TRUE(label != nullptr && value != nullptr);
    // Top edges may differ by up to 2 points, since label and value need not have boxes of quite
    // the same height.
    EXPECT_NEAR(label->Top, value->Top, 2.0) << "on one line";
    // The label ends 105 twips (5.25 points) left of the field, where the value starts.
    EXPECT_NEAR(value->Left - label->Right, 5.25, 1.5);
    EXPECT_NE(Find(words, QStringLiteral("Stings")), nullptr);
    // Field7 is stored as true, which would print as "True", or as -1, the number Jet keeps for
    // it, if the state were treated like a text value.
    EXPECT_EQ(Find(words, QStringLiteral("True")), nullptr) << "an on/off state is not printed";
    EXPECT_EQ(Find(words, QStringLiteral("-1")), nullptr);
    // The name and its label give a second fixed point to measure from. The right ends of the two
    // labels lie 2775 - 855 = 1920 twips apart, which at 20 twips to the point is 96 points on
    // paper.
    const Word* name = Find(words, QStringLiteral("Wasp"));
    const Word* nameLabel = Find(words, QStringLiteral("Name:"));
    ASSERT_TRUE(name != nullptr && nameLabel != nullptr);
    EXPECT_NEAR(name->Top, nameLabel->Top, 2.0);
    EXPECT_LT(nameLabel->Right, name->Left);
    // Twips as on the window: "Name:" ends at 855, the label Colour at 2880 - 105.
    EXPECT_NEAR(label->Right - nameLabel->Right, (2775 - 855) / 20.0, 2.0);
}

TEST_F(CardPrintTest, ThePictureViewPrintsTheCardsPictureAndItsKeyPicturesWithTheirLabels) {
    const QString path = CardFileWith(QStringLiteral("pictures.tbr"), {}, kCardPictureView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        const QString red =
            WritePicture(folder.filePath(QStringLiteral("red.png")), Qt::red, QSize(40, 20));
        const int32_t owl = AddKeyword(*file, QStringLiteral("owl"), red);
        AddCard(file->DataBase(), QStringLiteral("Barn owl"), {{"Keyword4", owl}});
        // The file holds a single card, so the recordset already stands on it and needs no search
        // before Edit.
        auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable);
        cards->Edit();
        StoredPicture::Write(
            *cards, cards->FieldIndex(QStringLiteral("Picture")),
            WritePicture(folder.filePath(QStringLiteral("blue.png")), Qt::blue, QSize(100, 80)));
        cards->Update();
    }
    window = Open(path, kCardPictureView);
    const QString pdf = folder.filePath(QStringLiteral("pictures.pdf"));
    ScopedPdfPrinter printer(pdf);
    WithPrintDialog([](frmRecordiaPrint& dialog) { Click(dialog.cmdOK); });
    const QString text = PdfPageText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("owl"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Key Pictures:")));
    // In this view the key slots carry the label for pictures in place of the one for words.
    EXPECT_FALSE(text.contains(QStringLiteral("Keywords:")));
    const QString stem = folder.filePath(QStringLiteral("pictures"));
    // At this low resolution the whole page is quick to count dot by dot. pdftoppm adds the page
    // number to the stem, so a single page ends in "-1.png".
    RunPoppler(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-png"), pdf, stem});
    const QImage page(stem + QStringLiteral("-1.png"));
    ASSERT_FALSE(page.isNull());
    page.save(TestSupport::ArtefactPath(QStringLiteral("card-print-picture-view.png")));
    // Counts the dots of nearly pure red and nearly pure blue. Black text, white paper and edge
    // dots that blend with the paper fall outside both limits.
    int red = 0;
    int blue = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor colour = page.pixelColor(x, y);
            red += colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
            blue += colour.blue() > 200 && colour.red() < 60 && colour.green() < 60;
        }
    }
    // 36 dots an inch: the key picture 40 x 20 pixels (600 x 300 twips) is 15 x 7.5 dots, the
    // card picture 100 x 80 (1500 x 1200 twips) 37.5 x 30.
    EXPECT_NEAR(red, 15 * 7.5, 40);
    // The blue area is 1125 dots, give or take 150, and the red one 112.5, give or take 40. The
    // allowance is for the edges, which weigh more in the small picture.
    EXPECT_NEAR(blue, 37.5 * 30, 150);
}
