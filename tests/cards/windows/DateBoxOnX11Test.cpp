// A card's date box on a real X display under a window manager, typed into through the X server
// (xdotool) as a keyboard types, and the card saved while a part of the date is still being
// typed: by Add Record, by a move to the next card, by a change of view and by closing the
// window, from the menus' keys, and by F5 and the toolbar. What the card stores, read back by the
// stock sqlite3, is the date the box shows once the save is done. These tests run only on the
// xcb platform (ctest runs them under Xvfb with openbox) and skip elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "cards/model/FieldKind.h"
#include "cards/windows/CardWindowSupport.h"
#include "common/StockSqlite.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

constexpr int kWaitMs = 10000;

// The day numbers the card file keeps dates as, from 30 December 1899.
int DayNumber(const QDate& date) {
    return static_cast<int>(QDate(1899, 12, 30).daysTo(date));
}

const QDate kStored(2026, 11, 30);
const QDate kOtherCard(2020, 1, 1);

// A part of a date typed into one of the two date boxes, and the date the box takes it for once
// the keyboard leaves it: a part as it stands where it can (a day, a two-digit year in the
// century of the date held, as Qt reads it), a four-digit year typed with two digits as 1930 to
// 2029, another part given up for what it was.
struct Typing {
    const char* name;
    int box;                 // 0 "Born" (dd MMM yyyy), 1 "Seen" (dd/MM/yy)
    QStringList keys;        // typed from the box's first part, as a Tab into the box leaves it
    const char* whileTyped;  // what the box shows before the save
    QDate read;              // what the box takes the typing for
    const char* shown;       // and shows then
};

const Typing kTypings[] = {
    {"the day typed as 3", 0, {"3"}, "3 Nov 2026", QDate(2026, 11, 3), "03 Nov 2026"},
    {"a four-digit year typed as 99",
     0,
     {"Tab", "Tab", "9", "9"},
     "30 Nov 99",
     QDate(1999, 11, 30),
     "30 Nov 1999"},
    {"a four-digit year typed as 199",
     0,
     {"Tab", "Tab", "1", "9", "9"},
     "30 Nov 199",
     kStored,
     "30 Nov 2026"},
    {"a two-digit year typed as 9",
     1,
     {"Tab", "Tab", "9"},
     "30/11/9",
     QDate(2009, 11, 30),
     "30/11/09"},
};

void Xdotool(const QStringList& arguments) {
    ASSERT_EQ(0, QProcess::execute(QStringLiteral("xdotool"), arguments))
        << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString();
}

void Keys(const QStringList& keys) {
    ASSERT_NO_FATAL_FAILURE(Xdotool(
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} +
        keys));
}

// A menu of the frame opened by its Alt key, then one of its items chosen by its letter.
void MenuItem(const QString& menuKey, const QString& itemKey) {
    ASSERT_NO_FATAL_FAILURE(Keys({QStringLiteral("alt+") + menuKey}));
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr && menu->isVisible();
        },
        kWaitMs))
        << "Alt+" << menuKey.toStdString() << " opened no menu";
    ASSERT_NO_FATAL_FAILURE(Keys({itemKey}));
    ASSERT_TRUE(
        QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kWaitMs));
}

// A click at the middle of a button through the X server.
void ClickButton(QWidget* button) {
    ASSERT_NE(button, nullptr);
    const QPoint centre = button->mapToGlobal(button->rect().center());
    ASSERT_NO_FATAL_FAILURE(
        Xdotool({QStringLiteral("mousemove"), QString::number(centre.x()),
                 QString::number(centre.y()), QStringLiteral("click"), QStringLiteral("1")}));
}

class DateBoxOnX11 : public CardWindowTest {
  protected:
    void SetUp() override {
        // The frame first: the fixture's tear-down, which a skip runs too, closes it.
        CardWindowTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X display (ctest runs this under Xvfb with openbox)";
        }
        if (!TestSupport::HasStockSqlite()) GTEST_SKIP() << "the stock sqlite3 is not installed";
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }

    // A find-view file of the cards Ant and Bee with two date fields, their dates written by the
    // stock sqlite3: Ant's both 30 November 2026, Bee's 1 January 2020.
    QString DatesFile(const QString& name) {
        const QString path =
            CardFileWith(name, {QStringLiteral("Ant"), QStringLiteral("Bee")}, kCardFindView);
        {
            auto file = CardFile::OpenDatabase(path, false);
            AddField(*file, QStringLiteral("Field7"), FieldKind::kDate, QStringLiteral("Born"),
                     4200);
            AddField(*file, QStringLiteral("Field8"), FieldKind::kDate, QStringLiteral("Seen"),
                     4800);
            const jet::TableDef table = file->MainTableDef();
            CardFile::SetProperty(table.FieldByName("Field7").FieldProperties(),
                                  QStringLiteral("FieldFormat"), QStringLiteral("dd MMM yyyy"));
            CardFile::SetProperty(table.FieldByName("Field8").FieldProperties(),
                                  QStringLiteral("FieldFormat"), QStringLiteral("dd/MM/yy"));
        }
        bool ok = false;
        const QString output = TestSupport::RunStockSqlite(
            path,
            QStringLiteral("UPDATE Tabulon_Card SET Field7 = %1, Field8 = %1 WHERE CardName = "
                           "'Ant'; UPDATE Tabulon_Card SET Field7 = %2, Field8 = %2 WHERE "
                           "CardName = 'Bee';")
                .arg(DayNumber(kStored))
                .arg(DayNumber(kOtherCard)),
            &ok);
        EXPECT_TRUE(ok) << output.toStdString();
        return path;
    }

    // Ant's two dates as the stock sqlite3 reads them from the file.
    static QList<double> StoredDates(const QString& path) {
        bool ok = false;
        const QString output = TestSupport::RunStockSqlite(
            path, QStringLiteral("SELECT Field7, Field8 FROM Tabulon_Card WHERE CardName = 'Ant';"),
            &ok);
        EXPECT_TRUE(ok) << output.toStdString();
        QList<double> dates;
        for (const QString& value : output.trimmed().split(QLatin1Char('|')))
            dates << value.toDouble();
        return dates;
    }

    // The date box of the field, outside design mode.
    static DateTimePicker* DateBox(frmRecordia* window, int box) {
        const QString format =
            box == 0 ? QStringLiteral("dd MMM yyyy") : QStringLiteral("dd/MM/yy");
        for (qsizetype i = 1; i < window->DTPicker.size(); ++i) {
            if (window->DTPicker[i]->Editor()->displayFormat() == format)
                return window->DTPicker[i];
        }
        return nullptr;
    }

    // For each typing: a file of its own opened in the find view on Ant, the keyboard put in the
    // date box as a Tab into it puts it, the typing typed through the X server, then save() (keys
    // too) saves Ant; Ant's dates are then read back from the file, and, unless the window is
    // gone, shown again by back() and read from the boxes.
    void TypeAndSave(const std::function<void(frmRecordia*, const Typing&)>& save,
                     const std::function<void(frmRecordia*)>& back) {
        for (const Typing& typing : kTypings) {
            SCOPED_TRACE(typing.name);
            const QString path = DatesFile(QStringLiteral("dates%1.tbr").arg(++files_));
            QPointer<frmRecordia> window = Open(path, kCardFindView);
            ASSERT_NE(window, nullptr);
            ASSERT_EQ(window->txtName->text(), QStringLiteral("Ant"));
            frame->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(frame, kWaitMs));
            DateTimePicker* box = DateBox(window, typing.box);
            ASSERT_NE(box, nullptr);
            QDateTimeEdit* editor = box->Editor();
            editor->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }, kWaitMs));
            ASSERT_NO_FATAL_FAILURE(Keys(typing.keys));
            QLineEdit* line = editor->findChild<QLineEdit*>();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return line->text() == QLatin1String(typing.whileTyped); }, kWaitMs))
                << "the box shows " << line->text().toStdString();

            ASSERT_NO_FATAL_FAILURE(save(window, typing));
            const double read = DayNumber(typing.read);
            const double untouched = DayNumber(kStored);
            EXPECT_EQ(StoredDates(path), (QList<double>{typing.box == 0 ? read : untouched,
                                                        typing.box == 1 ? read : untouched}));
            if (window.isNull()) continue;
            back(window);
            ASSERT_EQ(window->txtName->text(), QStringLiteral("Ant"));
            box = DateBox(window, typing.box);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->Editor()->findChild<QLineEdit*>()->text(), QLatin1String(typing.shown));
            EXPECT_EQ(box->Value().toDateTime().date(), typing.read);
            MessageBox::ScopedResponder no(
                [](const MessageBox::Shown&) { return MessageBox::kNo; });
            SubWindowOf(window)->close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, kWaitMs));
        }
    }

    int files_ = 0;  // the files made so far
};

}  // namespace

// Record > Add Record (Alt+R, A) from inside the box: the card saved is the date shown, and the
// new card's empty box shows no part left of the typing.
TEST_F(DateBoxOnX11, AddRecordStoresTheDateTheBoxShows) {
    TypeAndSave(
        [](frmRecordia* window, const Typing& typing) {
            ASSERT_NO_FATAL_FAILURE(MenuItem(QStringLiteral("r"), QStringLiteral("a")));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return window->MainTable()->EditMode() == jet::Recordset::kEditAdd; },
                kWaitMs));
            QDateTimeEdit* editor = DateBox(window, typing.box)->Editor();
            EXPECT_EQ(editor->findChild<QLineEdit*>()->text(),
                      QLocale().toString(editor->dateTime(), editor->displayFormat()))
                << "the box of the new card shows a part of the typing";
        },
        [](frmRecordia* window) { window->MoveRecord(1); });
}

// A move to the next card from inside the box, by Record > Next Record (Alt+R, N) and by the
// toolbar's Next Record button.
TEST_F(DateBoxOnX11, AMoveToTheNextCardStoresTheDateTheBoxShows) {
    for (const bool toolbar : {false, true}) {
        SCOPED_TRACE(toolbar ? "the toolbar's button" : "the menu");
        TypeAndSave(
            [toolbar](frmRecordia* window, const Typing&) {
                if (toolbar) {
                    ASSERT_NO_FATAL_FAILURE(
                        ClickButton(window->dbToolbar->widgetForAction(window->Buttons[6])));
                } else {
                    ASSERT_NO_FATAL_FAILURE(MenuItem(QStringLiteral("r"), QStringLiteral("n")));
                }
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return window->txtName->text() == QLatin1String("Bee"); }, kWaitMs));
            },
            [](frmRecordia* window) { window->MoveRecord(1); });
    }
}

// View > Recordia (Alt+V, R) from inside the box, and back to the find view to look.
TEST_F(DateBoxOnX11, AChangeOfViewStoresTheDateTheBoxShows) {
    TypeAndSave(
        [](frmRecordia* window, const Typing&) {
            ASSERT_NO_FATAL_FAILURE(MenuItem(QStringLiteral("v"), QStringLiteral("r")));
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return window->ViewType() == kCardCardView; }, kWaitMs));
        },
        [](frmRecordia* window) {
            ASSERT_NO_FATAL_FAILURE(MenuItem(QStringLiteral("v"), QStringLiteral("s")));
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return window->ViewType() == kCardFindView; }, kWaitMs));
        });
}

// F5 from inside the box reads the card file again, the card shown saved first.
TEST_F(DateBoxOnX11, ReadingTheFileAgainStoresTheDateTheBoxShows) {
    TypeAndSave(
        [](frmRecordia* window, const Typing& typing) {
            QDateTimeEdit* editor = DateBox(window, typing.box)->Editor();
            QLineEdit* line = editor->findChild<QLineEdit*>();
            ASSERT_NO_FATAL_FAILURE(Keys({QStringLiteral("F5")}));
            // Read again, the box shows a date whole.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return line->text() ==
                           QLocale().toString(editor->dateTime(), editor->displayFormat());
                },
                kWaitMs));
        },
        [](frmRecordia*) {});
}

// File > Close (Alt+F, C) from inside the box: a typing that changed the date asks whether to
// save the card, and Yes stores the date shown; one that did not closes without a question.
TEST_F(DateBoxOnX11, ClosingTheWindowStoresTheDateTheBoxShows) {
    TypeAndSave(
        [](frmRecordia* window, const Typing& typing) {
            QPointer<frmRecordia> alive = window;
            MessageBox::ScopedResponder yes(
                [](const MessageBox::Shown&) { return MessageBox::kYes; });
            ASSERT_NO_FATAL_FAILURE(MenuItem(QStringLiteral("f"), QStringLiteral("c")));
            ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, kWaitMs));
            const bool changed = typing.read != kStored;
            ASSERT_EQ(yes.Boxes().size(), changed ? 1u : 0u);
            if (changed) {
                EXPECT_EQ(yes.Boxes()[0].text, General::LoadResText(854));
            }
        },
        [](frmRecordia*) {});
}
