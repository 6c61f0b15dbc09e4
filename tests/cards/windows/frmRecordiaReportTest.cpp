#include <QAbstractTextDocumentLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <sqlite3.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <optional>

#include "cards/model/CardTestFiles.h"
#include "cards/model/FieldKind.h"
#include "cards/model/ReportTestSupport.h"
#include "cards/windows/CardSatelliteSupport.h"
#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/ModalDialogSupport.h"
#include "cards/windows/frmRecordiaReport.h"
#include "cards/windows/frmReportDisplay.h"
#include "common/AllocationFaults.h"
#include "common/TestSupport.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"
#include "platform/richtext/Rtf.h"

namespace {

// Cards of animals in a find-view file: Field2 labelled Colour, a whole-number field Legs.
class ReportTest : public CardWindowTest {
  protected:
    void TearDown() override {
        dialog.reset();  // before the frame, its parent
        CardWindowTest::TearDown();
    }

    frmRecordia* OpenAnimals(int16_t view = kCardFindView,
                             const QString& name = QStringLiteral("animals.tbr")) {
        const QString path = CardFileWith(name, {}, view);
        {
            auto file = CardFile::OpenDatabase(path, false);
            SetFieldLabel(*file, QStringLiteral("Field2"), QStringLiteral("Colour"));
            AddField(*file, QStringLiteral("Field7"), FieldKind::kWholeNumber,
                     QStringLiteral("Legs"));
            const int32_t owl = AddKeyword(*file, QStringLiteral("owl"));
            const int32_t wren = AddKeyword(*file, QStringLiteral("wren"));
            AddCard(file->DataBase(), QStringLiteral("Ant"),
                    {{"Field2", QStringLiteral("red")},
                     {"Field7", 6},
                     {"Keyword2", owl},
                     {"Keyword5", wren},
                     {"FreeText", QStringLiteral("{\\rtf1 Small and {\\b busy}.\\par}")}});
            AddCard(file->DataBase(), QStringLiteral("Wasp"),
                    {{"Field2", QStringLiteral("yellow and black")}, {"Field7", 6}});
            AddCard(file->DataBase(), QStringLiteral("Daddy longlegs"),
                    {{"Field2", QStringLiteral("brown")}, {"Field7", 8}});
        }
        window = Open(path, view);
        return window;
    }

    // The dialog as the card window shows it, but modeless, for the test to drive.
    frmRecordiaReport& ShowDialog(int32_t exportType) {
        dialog = std::make_unique<frmRecordiaReport>(frame);
        dialog->SetFormOwner(window);
        dialog->SetExportType(exportType);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return *dialog;
    }

    static void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    }

    // Toggles the tick of list rows with the keyboard: Space on each row in turn.
    void Toggle(std::initializer_list<int> rows) {
        QListWidget* list = dialog->lstFields;
        list->setFocus();
        for (const int row : rows) {
            QTest::keyClick(list, Qt::Key_Home);
            for (int i = 0; i < row; ++i) QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Space);
        }
    }

    QStringList ListTexts() const {
        QStringList texts;
        for (int i = 0; i < dialog->lstFields->count(); ++i)
            texts << dialog->lstFields->item(i)->text();
        return texts;
    }

    frmReportDisplay& Display() {
        frmReportDisplay* display = frmReportDisplay::Existing();
        EXPECT_NE(display, nullptr);
        return *display;
    }

    // File, Export Data, Export CSV... with the mouse, OK with Enter, and the report display's
    // Save button, the save dialog answered with csv.
    void ExportThroughTheMenu(const QString& csv) {
        QMenu* fileMenu = OpenMenu(frame, Qt::Key_F);
        ASSERT_NE(fileMenu, nullptr);
        QTest::mouseClick(fileMenu, Qt::LeftButton, Qt::NoModifier,
                          fileMenu->actionGeometry(window->SubFileMenu[6]).center());
        QMenu* exportMenu = window->ExportMenu;
        ASSERT_TRUE(QTest::qWaitFor([&] { return exportMenu->isVisible(); }, 10000));
        EXPECT_TRUE(WithModalDialog<frmRecordiaReport>(
            [&] {
                QTest::mouseClick(exportMenu, Qt::LeftButton, Qt::NoModifier,
                                  exportMenu->actionGeometry(window->SubExportMenu[1]).center());
            },
            [](frmRecordiaReport* report) { QTest::keyClick(report, Qt::Key_Return); }));
        ASSERT_NE(frmReportDisplay::Existing(), nullptr);
        AnswerDialog({csv});
        QTest::mouseClick(Display().Toolbar->widgetForAction(Display().Buttons[1]), Qt::LeftButton);
    }

    frmRecordia* window = nullptr;
    std::unique_ptr<frmRecordiaReport> dialog;
};

// Types text into a box key by key, letters beyond ASCII included.
void Type(QWidget* box, const QString& text) {
    box->setFocus();
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Where the text at a position of a block starts, in pixels, the block laid out as the text
// cursor has it laid out.
double XAt(const QTextBlock& block, int position) {
    (void)block.document()->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(position);
    return line.cursorToX(position);
}

}  // namespace

TEST_F(ReportTest, FindViewTableOfColourAndLegsStopsEachColumnAfterItsWidestEntry) {
    OpenAnimals();
    frmRecordiaReport& report = ShowDialog(0);
    EXPECT_TRUE(report.fmeLayout->isVisible());
    EXPECT_EQ(report.windowTitle(), QStringLiteral("Export Data"));
    EXPECT_EQ(ListTexts().front(), QStringLiteral("Text Area"));
    Click(report.optLayout[1]);
    ASSERT_EQ(ListTexts(), (QStringList{"Field Label", "Colour", "Field Label", "Field Label",
                                        "Field Label", "Field Label", "Legs"}));
    Toggle({0, 2, 3, 4, 5});
    Click(report.cmdOK);
    EXPECT_FALSE(report.isVisible());

    frmReportDisplay& display = Display();
    EXPECT_TRUE(display.isVisible());
    EXPECT_EQ(display.windowTitle(), QStringLiteral("Seekora - animals [Report]"));
    EXPECT_FALSE(display.Wrap());
    const QTextDocument& shown = *display.txtRichText->document();
    EXPECT_EQ(shown.toPlainText(),
              "Card Name\tColour\tLegs\n\nAnt\tred\t6\nDaddy longlegs\tbrown\t8\n"
              "Wasp\tyellow and black\t6");
    EXPECT_GE(shown.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    // Every column starts at one place on every line, clear of the widest entry before it.
    std::vector<double> starts;
    std::vector<double> widestEnds(3, 0);
    int lines = 0;
    for (QTextBlock block = shown.begin(); block.isValid(); block = block.next()) {
        const QStringList columns = block.text().split(QLatin1Char('\t'));
        if (columns.size() != 3) continue;
        ++lines;
        int position = 0;
        for (size_t c = 0; c < 3; ++c) {
            const double start = XAt(block, position);
            if (starts.size() < 3) starts.push_back(start);
            EXPECT_DOUBLE_EQ(start, starts[c]) << block.text().toStdString();
            position += static_cast<int>(columns[static_cast<qsizetype>(c)].size());
            widestEnds[c] = std::max(widestEnds[c], XAt(block, position));
            ++position;
        }
    }
    EXPECT_EQ(lines, 4);
    EXPECT_GT(starts[1] - widestEnds[0], 10.0) << "room after the widest name";
    EXPECT_GT(starts[2] - widestEnds[1], 10.0) << "room after the widest colour";
}

TEST_F(ReportTest, LabelReportsWriteKeywordsInCardAndPictureViewsAndFieldsInTheFindView) {
    struct Row {
        const char* name;
        int16_t view;
        std::initializer_list<int> untick;
        QString text;
    };
    const Row rows[] = {
        {"card view",
         kCardCardView,
         {},
         "Ant\n\nSmall and busy.\nKeywords: owl, wren\n\nDaddy longlegs\n\n\nKeywords: \n\n"
         "Wasp\n\n\nKeywords: \n"},
        {"picture view without the text area",
         kCardPictureView,
         {0},
         "Ant\n\nKeywords: owl, wren\n\nDaddy longlegs\n\nKeywords: \n\nWasp\n\nKeywords: \n"},
        {"find view, Legs only",
         kCardFindView,
         {1, 2, 3, 4, 5, 6},
         "Ant\n\nSmall and busy.\nLegs 6\n\nDaddy longlegs\n\n\nLegs 8\n\nWasp\n\n\nLegs 6\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenAnimals(row.view, QString::fromLatin1(row.name) + QStringLiteral(".tbr"));
        ShowDialog(0);
        Toggle(row.untick);
        Click(dialog->cmdOK);
        EXPECT_TRUE(Display().Wrap());
        // Paragraphs shown as "|", so that a missing empty line shows in a failure.
        EXPECT_EQ(Display().txtRichText->Text().replace('\n', '|'),
                  QString(row.text).replace('\n', '|'));
    }
}

TEST_F(ReportTest, ChoosingALayoutRefillsTheListAndAnExportOffersNoLayout) {
    OpenAnimals(kCardCardView);
    frmRecordiaReport& report = ShowDialog(0);
    EXPECT_EQ(ListTexts(), (QStringList{"Text Area", "Keywords"}));
    Toggle({1});
    Click(report.optLayout[1]);
    EXPECT_EQ(ListTexts(), QStringList{"Keywords"});
    EXPECT_EQ(report.lstFields->item(0)->checkState(), Qt::Checked) << "ticked again";
    EXPECT_EQ(report.lstFields->currentItem(), nullptr);
    Click(report.cmdCancel);
    EXPECT_EQ(frmReportDisplay::Existing(), nullptr) << "Cancel writes nothing";

    // The next use starts afresh, in the label layout.
    report.SetFormOwner(window);
    report.SetExportType(0);
    EXPECT_TRUE(report.optLayout[0]->isChecked());
    EXPECT_EQ(ListTexts(), (QStringList{"Text Area", "Keywords"}));
    report.SetExportType(1);
    report.show();
    EXPECT_FALSE(report.fmeLayout->isVisible());
    EXPECT_EQ(ListTexts(), QStringList{"Keywords"});
}

TEST_F(ReportTest, CardsAreReadWithoutMovingTheCardShownAndAPendingEditIsSavedFirst) {
    OpenAnimals();
    window->MoveRecord(3);  // Daddy longlegs, the second card
    LimitedLineEdit* colour = window->txtField[2];
    colour->setFocus();
    colour->end(false);
    QTest::keyClicks(colour, QStringLiteral(" and cream"));
    ASSERT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditInProgress);
    ShowDialog(1);
    Toggle({0, 2, 3, 4, 5, 6});
    Click(dialog->cmdOK);
    EXPECT_EQ(Display().txtRichText->Text(),
              "\"Card Name\",\"Colour\"\n\"Ant\",\"red\"\n\"Daddy longlegs\",\"brown and cream\"\n"
              "\"Wasp\",\"yellow and black\"");
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditNone) << "saved";
    EXPECT_EQ(window->MainTable()->AbsolutePosition(), 1);
    EXPECT_EQ(window->txtName->text(), QStringLiteral("Daddy longlegs"));
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("2"));

    // A new card without a name is no card yet: it stays as the user left it.
    window->AddRecord();
    window->txtFreeText->setFocus();
    QTest::keyClicks(window->txtFreeText, QStringLiteral("to do"));
    ShowDialog(1);
    Click(dialog->cmdOK);
    EXPECT_FALSE(Display().txtRichText->Text().contains(QStringLiteral("to do")));
    EXPECT_EQ(Display().txtRichText->Text().count(QLatin1Char('\n')), 3);
    EXPECT_EQ(window->MainTable()->EditMode(), jet::Recordset::kEditAdd);
    EXPECT_EQ(window->txtFreeText->Text(), QStringLiteral("to do"));
}

TEST_F(ReportTest, TheCardWindowShowsTheDialogModallyForAReportOrAnExport) {
    OpenAnimals(kCardCardView);
    bool seen = false;
    QTimer::singleShot(0, frame, [&] {
        auto* shown = qobject_cast<frmRecordiaReport*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        seen = true;
        EXPECT_FALSE(shown->fmeLayout->isVisible());
        EXPECT_EQ(shown->lstFields->count(), 1);
        QTest::keyClick(shown, Qt::Key_Return);  // OK is the default button
    });
    window->ShowExportDialog(1);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(Display().txtRichText->Text().startsWith(QStringLiteral("\"Card Name\",")));
    EXPECT_EQ(Display().ExportType(), 1);
}

TEST_F(ReportTest, ASavedReportReadsBackAsShownAndAsLibreOfficeWriterSavedIt) {
    OpenAnimals();
    // A card being added, with a name: saved before the report, and written after the others,
    // where the card set shows it.
    window->AddRecord();
    const std::pair<QWidget*, QString> typed[] = {
        {window->txtName, QStringLiteral("\u0141o\u015b")},
        {window->txtField[2], QStringLiteral("br\u0105zowy")},
        {window->txtField[7], QStringLiteral("4")}};
    for (const auto& [box, text] : typed) Type(box, text);
    ShowDialog(0);
    Click(dialog->optLayout[1]);
    Toggle({0, 2, 3, 4, 5});
    Click(dialog->cmdOK);
    const QString shown = Display().txtRichText->Text();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\u0141o\u015b\tbr\u0105zowy\t4")));
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("4"));
    const QString path = folder.filePath(QStringLiteral("animals.rtf"));
    AnswerDialog({path});
    Display().mnuSubFile[0]->trigger();
    QTextDocument ours;
    Rtf::Read(QString::fromLatin1(TestSupport::ReadFile(path)), ours);
    EXPECT_EQ(ours.toPlainText(), shown);

    // The same report opened and saved again by LibreOffice Writer.
    QTextDocument theirs;
    Rtf::Read(QString::fromLatin1(
                  TestSupport::ReadFile(TestSupport::DataPath("rtf/libreoffice-report.rtf"))),
              theirs);
    EXPECT_EQ(theirs.toPlainText(), shown);
    const QTextBlock header = theirs.begin();
    EXPECT_GE(header.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    const QList<QTextOption::Tab> stops = theirs.lastBlock().blockFormat().tabPositions();
    ASSERT_EQ(stops.size(), 2);
    EXPECT_DOUBLE_EQ(stops[0].position, 1635 / 15.0);
    EXPECT_DOUBLE_EQ(stops[1].position, 3360 / 15.0);
}

TEST_F(ReportTest, AnExportSavesQuotedFieldsInTheCodePageWithLineBreaksInsideTheirQuotes) {
    const QString path = CardFileWith(QStringLiteral("odd.tbr"), {}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        SetFieldLabel(*file, QStringLiteral("Field1"), QStringLiteral("Note, \"short\""));
        AddCard(file->DataBase(), QStringLiteral("Zo\u00eb, the \"brave\""),
                {{"Field1", QStringLiteral("line one\r\nline two")}});
        AddCard(file->DataBase(), QStringLiteral("caf\u00e9"), {});
    }
    window = Open(path, kCardFindView);
    ShowDialog(1);
    Toggle({1, 2, 3, 4, 5});
    Click(dialog->cmdOK);
    const QString csv = folder.filePath(QStringLiteral("odd.csv"));
    AnswerDialog({csv});
    Display().mnuSubFile[0]->trigger();
    EXPECT_EQ(TestSupport::ReadFile(csv),
              QByteArray("\"Card Name\",\"Note, \"\"short\"\"\"\r\n"
                         "\"caf\xE9\",\"\"\r\n"
                         "\"Zo\xEB, the \"\"brave\"\"\",\"line one\r\nline two\""));
}

namespace {

// Every card of a file, sorted: the fields named as stored, by default its name, Colour, Note
// and Legs.
QStringList StoredCards(const QString& path, std::initializer_list<const char*> fields = {
                                                 "CardName", "Field2", "Field3", "Field7"}) {
    auto file = CardFile::OpenDatabase(path, false, true);
    auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable);
    QStringList rows;
    for (; !cards->IsEOF(); cards->MoveNext()) {
        QStringList row;
        for (const char* field : fields) {
            const QVariant value = cards->Value(QLatin1String(field));
            row << (value.isNull() ? QStringLiteral("(null)") : value.toString());
        }
        rows << row.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
}

}  // namespace

TEST_F(ReportTest, ExportedCardsImportIntoAnotherFileAsTheSameCards) {
    struct Row {
        const char* name;
        QString accents;
        QByteArray fileStart;
    };
    const Row rows[] = {
        {"letters of the code page", QStringLiteral("Zo\u00eb M\u00fcller"),
         QByteArray("\"Card Name\",")},
        {"letters beyond it", QStringLiteral("\u0141\u00f3d\u017a \u03a9"),
         QByteArray("\xEF\xBB\xBF\"Card Name\",")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString stem = QString::fromLatin1(row.name);
        // Two files of one design: Colour, Note and a whole-number field Legs.
        QString paths[2];
        for (int i = 0; i < 2; ++i) {
            paths[i] = CardFileWith(
                stem + (i == 0 ? QStringLiteral(" out.tbr") : QStringLiteral(" in.tbr")), {},
                kCardFindView);
            auto file = CardFile::OpenDatabase(paths[i], false);
            SetFieldLabel(*file, QStringLiteral("Field2"), QStringLiteral("Colour"));
            SetFieldLabel(*file, QStringLiteral("Field3"), QStringLiteral("Note"));
            AddField(*file, QStringLiteral("Field7"), FieldKind::kWholeNumber,
                     QStringLiteral("Legs"));
            if (i == 1) continue;
            for (int card = 1; card <= 100; ++card) {
                std::vector<std::pair<QString, QVariant>> values = {{"Field7", card % 9}};
                if (card % 4 != 0) {
                    values.emplace_back("Field2",
                                        QStringLiteral("%1, \"%2\"").arg(row.accents).arg(card));
                }
                if (card % 3 == 0) {
                    values.emplace_back("Field3",
                                        QStringLiteral("first line\r\nsecond, \"quoted\""));
                }
                AddCard(file->DataBase(),
                        QStringLiteral("%1 %2, \"%3\"")
                            .arg(row.accents)
                            .arg(card, 3, 10, QLatin1Char('0'))
                            .arg(card % 2 ? "odd" : "even"),
                        values);
            }
        }
        const QStringList exported = StoredCards(paths[0]);
        ASSERT_EQ(exported.size(), 100);

        window = Open(paths[0], kCardFindView);
        const QString csv = folder.filePath(stem + QStringLiteral(".csv"));
        ExportThroughTheMenu(csv);
        const QByteArray bytes = TestSupport::ReadFile(csv);
        EXPECT_TRUE(bytes.startsWith(row.fileStart));
        EXPECT_TRUE(bytes.contains("\"first line\r\nsecond, \"\"quoted\"\"\""));

        // Import into the empty file's window with Ctrl+Shift+I.
        frmRecordia* into = Open(paths[1], kCardFindView);
        AnswerDialog({csv});
        MessageBox::ScopedResponder boxes;
        into->txtName->setFocus();
        QTest::keyClick(into->txtName, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("100 cards were imported."));
        EXPECT_EQ(StoredCards(paths[1]), exported);
    }
}

TEST_F(ReportTest, CardsOfANewFileWhoseFieldsShareOneLabelComeBackWithEveryField) {
    const auto allFields = {"CardName", "Field1", "Field2", "Field3", "Field4", "Field5", "Field6"};
    const QString from = CardFileWith(QStringLiteral("labels out.tbr"), {}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(from, false);
        for (int card = 1; card <= 3; ++card) {
            std::vector<std::pair<QString, QVariant>> values;
            for (int field = 1; field <= 6; ++field) {
                if (field == card + 2) continue;  // a field left empty, a different one each time
                values.emplace_back(QStringLiteral("Field%1").arg(field),
                                    QStringLiteral("card %1 field %2").arg(card).arg(field));
            }
            AddCard(file->DataBase(), QStringLiteral("Card %1").arg(card), values);
        }
    }
    const QStringList exported = StoredCards(from, allFields);
    ASSERT_EQ(exported.size(), 3);
    const QString into = CardFileWith(QStringLiteral("labels in.tbr"), {}, kCardFindView);

    window = Open(from, kCardFindView);
    const QString csv = folder.filePath(QStringLiteral("labels.csv"));
    ExportThroughTheMenu(csv);
    EXPECT_TRUE(TestSupport::ReadFile(csv).startsWith(
        "\"Card Name\",\"Field Label\",\"Field Label\",\"Field Label\",\"Field Label\",\"Field "
        "Label\",\"Field Label\""));

    frmRecordia* importer = Open(into, kCardFindView);
    AnswerDialog({csv});
    MessageBox::ScopedResponder boxes;
    importer->txtName->setFocus();
    QTest::keyClick(importer->txtName, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("3 cards were imported."));
    EXPECT_EQ(StoredCards(into, allFields), exported);
}

// A card set larger than the reading takes at a time, stored in an order other than the names'
// and with cards another user deleted after the window opened, among them the first and the
// last by name: the export holds every card left, each once, in name order.
TEST_F(ReportTest, ALargeCardSetIsExportedInItsOrderWithoutTheCardsDeletedMeanwhile) {
    constexpr int kCards = 20000;
    // Stored in the order of n = i x 7919 mod 20000, which visits every number once.
    const auto number = [](int i) { return static_cast<int>((int64_t{i} * 7919) % kCards); };
    const auto gone = [](int n) { return n % 7 == 3 || n == 0 || n == kCards - 1; };
    const QString path = CardFileWith(QStringLiteral("many.tbr"), {}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        jet::Transaction adding(file->DataBase());
        auto cards = file->DataBase().OpenDynaset(CardFile::kCardTable);
        for (int i = 0; i < kCards; ++i) {
            const int n = number(i);
            cards->AddNew();
            cards->SetValue(QStringLiteral("CardName"),
                            QStringLiteral("Card %1").arg(n, 5, 10, QLatin1Char('0')));
            cards->SetValue(QStringLiteral("Field2"),
                            gone(n) ? QStringLiteral("gone") : QString::number(n));
            cards->Update();
        }
        adding.Commit();
    }
    window = Open(path, kCardFindView);
    ASSERT_NE(window, nullptr);
    {
        auto other = CardFile::OpenDatabase(path, false);
        auto doomed = other->DataBase().OpenDynaset(CardFile::kCardTable,
                                                    QStringLiteral("[Field2] = 'gone'"));
        jet::Transaction deleting(other->DataBase());
        for (doomed->MoveFirst(); !doomed->IsEOF(); doomed->MoveNext()) doomed->Delete();
        deleting.Commit();
    }
    QStringList expected{QStringLiteral("\"Card Name\"")};
    for (int n = 0; n < kCards; ++n) {
        if (!gone(n)) expected << QStringLiteral("\"Card %1\"").arg(n, 5, 10, QLatin1Char('0'));
    }
    ShowDialog(1);
    Toggle({0, 1, 2, 3, 4, 5});
    Click(dialog->cmdOK);
    EXPECT_EQ(Display().txtRichText->Text().split(QLatin1Char('\n')), expected);
}

namespace {

// Another program's write lock on a file, which keeps every reader out of it until it ends.
class WriteLock {
  public:
    explicit WriteLock(const QString& path) {
        if (sqlite3_open(QFile::encodeName(path).constData(), &db_) == SQLITE_OK)
            held_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() { sqlite3_close(db_); }  // the transaction is rolled back
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    bool Held() const { return held_; }

  private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

}  // namespace

// A text whose cards cannot be read (another program holds the file locked) is not made, and
// the display shows what it showed before, saved as it was; once the file is free it is made.
TEST_F(ReportTest, ATextWhoseCardsCannotBeReadLeavesTheTextShownBeforeAsItWas) {
    struct Row {
        const char* name;
        int32_t shown;    // the text shown first
        bool label;       // in the label layout, when a report
        int32_t failing;  // the text whose making fails
    };
    const Row rows[] = {
        {"a label report, then an export", CardReport::kReport, true, CardReport::kCommaSeparated},
        {"a table report, then a label report", CardReport::kReport, false, CardReport::kReport},
        {"an export, then a report", CardReport::kCommaSeparated, true, CardReport::kReport},
    };
    OpenAnimals();
    window->DataBase()->SetLockRetry(0, 0);
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShowDialog(row.shown);
        if (!row.label) Click(dialog->optLayout[1]);
        Click(dialog->cmdOK);
        frmReportDisplay& display = Display();
        const QString text = display.txtRichText->Text();
        const bool wrap = display.Wrap();
        const QString saved = folder.filePath(QStringLiteral("shown%1").arg(++n));
        display.SaveReport(saved, RichTextBox::FileFormat::Rtf);

        ShowDialog(row.failing);
        {
            const WriteLock lock(window->DataBase()->Path());
            ASSERT_TRUE(lock.Held());
            MessageBox::ScopedResponder boxes;
            Click(dialog->cmdOK);
            EXPECT_EQ(boxes.Boxes().size(), 1u);
        }
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(display.txtRichText->Text(), text);
        EXPECT_EQ(display.ExportType(), row.shown);
        EXPECT_EQ(display.Wrap(), wrap);
        const QString again = folder.filePath(QStringLiteral("again%1").arg(n));
        display.SaveReport(again, RichTextBox::FileFormat::Rtf);
        EXPECT_EQ(TestSupport::ReadFile(again), TestSupport::ReadFile(saved));

        Click(dialog->cmdOK);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(display.ExportType(), row.failing);
        EXPECT_NE(display.txtRichText->Text(), text);
    }
}

namespace {

// Counts Qt's warnings, from any thread, that qCompress could not pack for want of memory.
class PackingFailures {
  public:
    PackingFailures() : previous_(qInstallMessageHandler(Note)) { Count() = 0; }
    ~PackingFailures() { qInstallMessageHandler(previous_); }
    PackingFailures(const PackingFailures&) = delete;
    PackingFailures& operator=(const PackingFailures&) = delete;

    int Seen() const { return Count(); }

  private:
    static std::atomic<int>& Count() {
        static std::atomic<int> count{0};
        return count;
    }
    static void Note(QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.startsWith(QLatin1String("qCompress")) && text.contains(QLatin1String("memory")))
            ++Count();
    }

    QtMessageHandler previous_;
};

// What the display shows: its text, and the files its Save writes (a report as rich text and as
// plain text, an export as its text, whichever the filter).
struct ShownText {
    QString text;
    QByteArray rich;
    QByteArray plain;
    int32_t exportType = 0;
    bool wrap = false;
};

::testing::AssertionResult Same(const ShownText& shown, const ShownText& expected) {
    const auto sizes = [](const ShownText& t) {
        return QStringLiteral("%1 characters shown, %2 and %3 bytes saved")
            .arg(t.text.size())
            .arg(t.rich.size())
            .arg(t.plain.size())
            .toStdString();
    };
    if (shown.text == expected.text && shown.rich == expected.rich &&
        shown.plain == expected.plain && shown.exportType == expected.exportType &&
        shown.wrap == expected.wrap) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << sizes(shown) << " (export type " << shown.exportType << "), where " << sizes(expected)
           << " (export type " << expected.exportType << ")";
}

}  // namespace

// Memory running out while a report or an export is made with another shown, at one allocation
// after another from where the text shown is packed (a piece that qCompress cannot pack, a
// conversion or a document that cannot be had) to where the new text's cards are read, the card
// file then locked by another program or not: the display shows the text shown before, whole
// and saved as it was, or the new text whole, never a part of either.
TEST_F(ReportTest, ATextSetAsideComesBackWholeWhateverFailsWhileTheNextIsMade) {
    // Three pieces of a thousand cards, packed by the display's own thread.
    const QString path = StockCardFile(QStringLiteral("many.tbr"), 3000, kCardFindView);
    ASSERT_FALSE(path.isEmpty());
    window = Open(path, kCardFindView);
    ASSERT_NE(window, nullptr);
    window->DataBase()->SetLockRetry(0, 0);
    int saves = 0;
    const auto shown = [&] {
        frmReportDisplay& display = Display();
        ShownText text{display.txtRichText->Text(), {}, {}, display.ExportType(), display.Wrap()};
        const QString rich = folder.filePath(QStringLiteral("%1.rtf").arg(++saves));
        const QString plain = folder.filePath(QStringLiteral("%1.txt").arg(saves));
        display.SaveReport(rich, RichTextBox::FileFormat::Rtf);
        display.SaveReport(plain, RichTextBox::FileFormat::PlainText);
        text.rich = TestSupport::ReadFile(rich);
        text.plain = TestSupport::ReadFile(plain);
        return text;
    };
    const auto make = [&](int32_t exportType) {
        ShowDialog(exportType);
        Click(dialog->cmdOK);
        EXPECT_FALSE(dialog->isVisible());
        return shown();
    };
    // The export after the report: it keeps the wrapping the display last had.
    const ShownText report = make(CardReport::kReport);
    const ShownText export_ = make(CardReport::kCommaSeparated);
    ASSERT_GT(report.text.count(QStringLiteral("Card 0")), 2999);
    ASSERT_NE(report.text, export_.text);

    constexpr size_t kBig = 64 * 1024;
    struct Row {
        const char* name;
        const ShownText& first;  // the text shown
        const ShownText& next;   // the text made while it is shown
        int32_t nextType;
    };
    const Row rows[] = {
        {"a label report shown, an export made", report, export_, CardReport::kCommaSeparated},
        {"an export shown, a label report made", export_, report, CardReport::kReport},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShowDialog(row.first.exportType);
        Click(dialog->cmdOK);
        ASSERT_TRUE(Same(shown(), row.first));
        // The allocations of 64 KiB or more that setting the text aside makes (the packing's).
        long packing = 0;
        {
            frmReportDisplay::TextSetAside aside;
            const TestSupport::AllocationFault counting(kBig, LONG_MAX, SIZE_MAX);
            Display().SetTextAside(aside);
            packing = counting.Counted();
        }
        ASSERT_TRUE(Same(shown(), row.first)) << "shown again as its guard went";
        ASSERT_GT(packing, 1);
        const PackingFailures packingFailures;
        // The allocation after the nth of 64 KiB or more fails: n up to the packing's last, the
        // card file locked, where a piece cannot be packed or the text not be set aside; then
        // past the packing, the file free, where the new text's making begins. (Qt's own
        // containers, which the new text's document is built with, do not all check what they
        // are given: a failure there can end the program inside Qt.)
        for (long passing = 1; passing <= packing + 2; ++passing) {
            SCOPED_TRACE(QStringLiteral("after %1 of the packing's %2")
                             .arg(passing)
                             .arg(packing)
                             .toStdString());
            const bool locked = passing <= packing;
            ShowDialog(row.nextType);
            MessageBox::ScopedResponder boxes;
            {
                std::optional<WriteLock> lock;
                if (locked) {
                    ASSERT_TRUE(lock.emplace(window->DataBase()->Path()).Held());
                }
                const TestSupport::AllocationFault fault(kBig, passing, 1);
                Click(dialog->cmdOK);
                EXPECT_TRUE(fault.Fired());
            }
            if (locked || !boxes.Boxes().empty()) {
                EXPECT_EQ(boxes.Boxes().size(), 1u);
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_TRUE(Same(shown(), row.first)) << "the text shown before, taken back";
            } else {
                EXPECT_TRUE(Same(shown(), row.next)) << "the new text, made";
                ShowDialog(row.first.exportType);
                Click(dialog->cmdOK);
                ASSERT_TRUE(Same(shown(), row.first));
            }
        }
        EXPECT_GT(packingFailures.Seen(), 0) << "qCompress never ran out of memory";
    }
}
