// The card window on a real X display under a window manager, with keys and clicks sent through
// the X server (xdotool), as a keyboard and a mouse send them: what has the keyboard after each
// of the window's commands, dialogs and satellite windows, Tab through its boxes, and which card
// window stays active while one of several is in design mode. These tests run only on the xcb
// platform (ctest runs them under Xvfb with openbox) and skip elsewhere.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <optional>
#include <ostream>

#include "cards/model/CardTestFiles.h"
#include "cards/model/FieldKind.h"
#include "cards/windows/CardWindowSupport.h"
#include "cards/windows/frmEditFields.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

constexpr int kWaitMs = 10000;

// Keys typed through the X server, to the window that has the keyboard.
bool Keys(const QStringList& keys) {
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")};
    arguments << keys;
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

bool Type(const QString& text) {
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("type"), QStringLiteral("--delay"),
                              QStringLiteral("60"), text}) == 0;
}

// A click of the left button in the middle of a widget, as the pointer makes it.
bool Click(const QWidget& widget) {
    const QPoint at = widget.mapToGlobal(widget.rect().center());
    return QProcess::execute(
               QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

QString Describe(const QWidget* widget) {
    if (widget == nullptr) return QStringLiteral("nothing");
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) name += QLatin1Char(' ') + widget->objectName();
    if (!widget->window()->windowTitle().isEmpty())
        name += QStringLiteral(" in \"") + widget->window()->windowTitle() + QLatin1Char('"');
    return name;
}

class CardWindowOnX11 : public CardWindowTest {
  protected:
    void SetUp() override {
        // The frame first: the fixture's tear-down, which a skip runs too, closes it.
        CardWindowTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs an X display (ctest runs this under Xvfb with openbox)";
        }
        frame->setGeometry(0, 0, 860, 980);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        // The pointer where no window of the test comes up, so that none takes the focus by it.
        QProcess::execute(
            QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("1270"), QStringLiteral("1010")});
    }

    // A card window opened through the document opener, up and active, its frame the active
    // window.
    frmRecordia* OpenActive(const QString& path, int32_t view) {
        frmRecordia* window = Open(path, view);
        EXPECT_NE(window, nullptr);
        if (window == nullptr) return nullptr;
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return QApplication::activeWindow() == frame &&
                       frame->MdiArea()->activeSubWindow() == SubWindowOf(window);
            },
            kWaitMs))
            << "the card window did not come up active";
        return window;
    }

    // Whether the card window is the active document of the active frame.
    bool IsActiveDocument(frmRecordia* window) {
        return QApplication::activeWindow() == frame &&
               frame->MdiArea()->activeSubWindow() == SubWindowOf(window);
    }
    // The control that has the keyboard: an enabled, shown control of the card window, its
    // frame the active window, and a key typed through the X server reaches it.
    ::testing::AssertionResult KeyboardIn(frmRecordia* window) {
        // What the window manager and the program do with the activation a moment after a
        // window goes comes first: a keyboard handed on wrongly would show only then.
        QTest::qWait(300);
        const bool settled = QTest::qWaitFor(
            [&] {
                QWidget* focus = QApplication::focusWidget();
                return IsActiveDocument(window) && focus != nullptr && focus != window &&
                       window->isAncestorOf(focus) && focus->isEnabled() && focus->isVisible() &&
                       focus->focusPolicy() != Qt::NoFocus;
            },
            kWaitMs);
        QWidget* focus = QApplication::focusWidget();
        if (!settled) {
            return ::testing::AssertionFailure()
                   << "the keyboard is in " << Describe(focus).toStdString() << " (enabled "
                   << (focus != nullptr && focus->isEnabled()) << "), the active window "
                   << Describe(QApplication::activeWindow()).toStdString();
        }
        KeyCatcher catcher;
        if (!Keys({QStringLiteral("shift")})) return ::testing::AssertionFailure() << "xdotool";
        if (!QTest::qWaitFor([&] { return catcher.receiver != nullptr; }, kWaitMs)) {
            return ::testing::AssertionFailure() << "a key typed reached no widget";
        }
        if (catcher.receiver != focus) {
            return ::testing::AssertionFailure()
                   << "a key typed reached " << Describe(catcher.receiver).toStdString() << ", not "
                   << Describe(focus).toStdString();
        }
        return ::testing::AssertionSuccess();
    }

    // The first widget that a key press is delivered to from its making on.
    class KeyCatcher : public QObject {
      public:
        KeyCatcher() { qApp->installEventFilter(this); }
        ~KeyCatcher() override { qApp->removeEventFilter(this); }
        QPointer<QWidget> receiver;

      protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && receiver == nullptr && watched->isWidgetType())
                receiver = static_cast<QWidget*>(watched);
            return false;
        }
    };
};

}  // namespace

// Tab and Shift+Tab move on from the record box as from any other box; the box itself takes
// digits, Backspace and Enter only.
TEST_F(CardWindowOnX11, TabMovesOnFromTheRecordBox) {
    const QString path = CardFileWith(QStringLiteral("pupils.tbr"), {"Ann", "Bob", "Cid"});
    frmRecordia* window = OpenActive(path, kCardCardView);
    ASSERT_NE(window, nullptr);
    // From the name box, Tab goes to the record box and on from there.
    ASSERT_TRUE(Click(*window->txtName));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->txtName->hasFocus(); }, kWaitMs));
    ASSERT_TRUE(Keys({QStringLiteral("Tab")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->txtRecordNo->hasFocus(); }, kWaitMs));
    ASSERT_TRUE(Keys({QStringLiteral("Tab")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->txtRecordNo->hasFocus(); }, kWaitMs))
        << "Tab stayed in the record box";
    QWidget* next = QApplication::focusWidget();
    EXPECT_TRUE(next != nullptr && window->isAncestorOf(next)) << Describe(next).toStdString();
    ASSERT_TRUE(Keys({QStringLiteral("shift+Tab")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->txtRecordNo->hasFocus(); }, kWaitMs))
        << "Shift+Tab did not come back to the record box";
    ASSERT_TRUE(Keys({QStringLiteral("shift+Tab")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->txtRecordNo->hasFocus(); }, kWaitMs))
        << "Shift+Tab stayed in the record box";
    ASSERT_TRUE(Click(*window->txtRecordNo));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->txtRecordNo->hasFocus(); }, kWaitMs));

    // The box's own keys: a letter is dropped, digits and Backspace edit, Enter moves.
    ASSERT_TRUE(Keys({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")}));
    ASSERT_TRUE(Type(QStringLiteral("x34")));
    ASSERT_TRUE(Keys({QStringLiteral("BackSpace")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->txtRecordNo->text() == "3"; }, kWaitMs))
        << window->txtRecordNo->text().toStdString();
    // A letter beyond ASCII is no digit either.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"));
    QApplication::sendEvent(window->txtRecordNo, &letter);
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("3"));
    // Nor does a paste bring in anything but digits.
    QApplication::clipboard()->setText(QStringLiteral("a1b"));
    ASSERT_TRUE(Keys({QStringLiteral("ctrl+v")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->txtRecordNo->text() != "3"; }, kWaitMs));
    EXPECT_EQ(window->txtRecordNo->text(), QStringLiteral("31"));
    ASSERT_TRUE(Keys({QStringLiteral("BackSpace")}));
    ASSERT_TRUE(Keys({QStringLiteral("Return")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->txtName->text() == "Cid"; }, kWaitMs))
        << window->txtName->text().toStdString();
}

namespace {

// The keys that take the card window from its last card to a blank new one.
struct ToANewCard {
    const char* name;
    std::vector<const char*> keys;  // the Record menu's key, then its item's
};

void PrintTo(const ToANewCard& way, std::ostream* out) {
    *out << way.name;
}

class CardWindowOnX11NewCard : public CardWindowOnX11,
                               public ::testing::WithParamInterface<ToANewCard> {};

}  // namespace

// A new card reached while the keyboard is in a date box: the new card's date box shows its
// check box and no date, and the keyboard stays in the card window on a control that takes it.
TEST_P(CardWindowOnX11NewCard, FromADateBoxLeavesTheKeyboardInTheCard) {
    const QString path = CardFileWith(QStringLiteral("trips.tbr"), {}, kCardFindView);
    {
        auto file = CardFile::OpenDatabase(path, false);
        AddField(*file, QStringLiteral("Field7"), FieldKind::kDate, QStringLiteral("Day"));
        AddCard(file->DataBase(), QStringLiteral("Zoo"),
                {{QStringLiteral("Field7"), QDateTime(QDate(2026, 11, 30), QTime(0, 0), Qt::UTC)}});
    }
    frmRecordia* window = OpenActive(path, kCardFindView);
    ASSERT_NE(window, nullptr);
    ASSERT_GE(window->DTPicker.size(), 2);
    DateTimePicker* date = window->DTPicker[1];
    ASSERT_TRUE(date->Editor()->isEnabled());
    ASSERT_TRUE(Click(*date->Editor()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return date->Editor()->hasFocus(); }, kWaitMs));

    const std::vector<const char*>& keys = GetParam().keys;
    ASSERT_TRUE(Keys({QLatin1String(keys.front())}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->RecordMenu->isVisible(); }, kWaitMs));
    ASSERT_TRUE(Keys({QLatin1String(keys.back())}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->txtRecordNo->text() == "--"; }, kWaitMs));
    EXPECT_FALSE(date->Editor()->isEnabled()) << "the new card's date box has a date";
    EXPECT_TRUE(KeyboardIn(window));
}

INSTANTIATE_TEST_SUITE_P(DateBox, CardWindowOnX11NewCard,
                         ::testing::Values(ToANewCard{"AddRecord", {"alt+r", "a"}},
                                           ToANewCard{"NextRecordOnTheLast", {"alt+r", "n"}}),
                         [](const ::testing::TestParamInfo<ToANewCard>& info) {
                             return std::string(info.param.name);
                         });

