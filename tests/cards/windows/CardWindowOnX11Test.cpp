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

// A drag with the left button from the middle of one widget to a point of another, as the
// pointer makes it.
bool Drag(const QWidget& source, const QWidget& target, const QPoint& point) {
    const QPoint from = source.mapToGlobal(source.rect().center());
    const QPoint to = target.mapToGlobal(point);
    auto at = [](const QPoint& p) {
        return QStringList{QString::number(p.x()), QString::number(p.y())};
    };
    QStringList arguments{QStringLiteral("mousemove")};
    arguments << at(from) << QStringLiteral("mousedown") << QStringLiteral("1")
              << QStringLiteral("mousemove") << at(from + QPoint(20, 20))
              << QStringLiteral("mousemove") << at((from + to) / 2) << QStringLiteral("mousemove")
              << at(to) << QStringLiteral("mouseup") << QStringLiteral("1");
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// The program's real message boxes while it lives, in place of the fixture's responder.
class RealMessageBoxes {
  public:
    RealMessageBoxes() : previous_(MessageBox::SetResponder({})) {}
    ~RealMessageBoxes() { MessageBox::SetResponder(std::move(previous_)); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

  private:
    MessageBox::Responder previous_;
};

QString Describe(const QWidget* widget) {
    if (widget == nullptr) return QStringLiteral("nothing");
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) name += QLatin1Char(' ') + widget->objectName();
    if (!widget->window()->windowTitle().isEmpty())
        name += QStringLiteral(" in \"") + widget->window()->windowTitle() + QLatin1Char('"');
    return name;
}

// Answers the next modal window that takes the keyboard with keys typed through the X server,
// from inside the window's own event loop.
class ModalAnswer : public QObject {
  public:
    explicit ModalAnswer(QStringList keys) : keys_(std::move(keys)) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isActiveWindow()) return;
            timer_.stop();
            answered = Keys(keys_);
        });
        timer_.start(50);
    }
    // The answer was typed and the window has gone.
    bool Done() const { return answered && QApplication::activeModalWidget() == nullptr; }

    bool answered = false;

  private:
    QStringList keys_;
    QTimer timer_;
};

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

// The count window closed after the print dialog, opened from the File menu with the count
// window active, gives the keyboard back to the card window.
TEST_F(CardWindowOnX11, TheCountWindowClosedAfterThePrintDialogGivesTheKeyboardBack) {
    const QString path = CardFileWith(QStringLiteral("birds.tbr"), {"Owl", "Wren"}, kCardFindView);
    frmRecordia* window = OpenActive(path, kCardFindView);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Keys({QStringLiteral("alt+d")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->DataMenu->isVisible(); }, kWaitMs));
    ASSERT_TRUE(Keys({QStringLiteral("c")}));
    QWidget* count = window->Satellites().Existing(Satellite::Count);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return count != nullptr && count->isActiveWindow(); }, kWaitMs));

    ModalAnswer escape({QStringLiteral("Escape")});
    ASSERT_TRUE(Keys({QStringLiteral("alt+f")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->FileMenu->isVisible(); }, kWaitMs));
    ASSERT_TRUE(Keys({QStringLiteral("p")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return escape.Done(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return count->isActiveWindow(); }, kWaitMs))
        << "the count window did not get the keyboard back";
    // The window manager's close, as its close button gives it.
    ASSERT_TRUE(Keys({QStringLiteral("alt+F4")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !count->isVisible(); }, kWaitMs));
    EXPECT_TRUE(KeyboardIn(window));
}

namespace {

// Card windows in design mode beside others: (the number of card windows, the one designed).
class CardWindowOnX11Design : public CardWindowOnX11,
                              public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    // The text box of a user field of that name (design mode shows every field as one).
    static LimitedLineEdit* BoxOf(frmRecordia* window, const QString& name) {
        for (qsizetype i = 1; i < window->txtField.size(); ++i) {
            const int ordinal = General::Tag(window->txtField[i]).toInt() - 1;
            if (window->MainField(ordinal).Name() == name) return window->txtField[i];
        }
        return nullptr;
    }

    // A point of the card window's background, in sight in the frame's document area.
    static QPoint Background(frmRecordia* window, QMdiArea* area) {
        const QRect shown(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        for (int y = window->height() - 20; y > 40; y -= 10) {
            for (int x = 20; x < window->width() - 20; x += 10) {
                if (window->childAt(x, y) == nullptr &&
                    shown.contains(window->mapToGlobal(QPoint(x, y)))) {
                    return {x, y};
                }
            }
        }
        return {};
    }

    // The designed window is the document in front, the one the palette serves, and the active
    // one whenever the frame is the active window.
    ::testing::AssertionResult StillDesigning(frmRecordia* window) {
        QMdiArea* area = frame->MdiArea();
        QMdiSubWindow* sub = SubWindowOf(window);
        auto designing = [&] {
            const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
            const bool frameActive = QApplication::activeWindow() == frame;
            return !stack.isEmpty() && stack.last() == sub && area->currentSubWindow() == sub &&
                   (!frameActive || area->activeSubWindow() == sub) &&
                   (window->EditFieldsForm() == nullptr ||
                    window->EditFieldsForm()->CurrentDatabase() == window);
        };
        // What the window manager and the program do with the activation settles first.
        QTest::qWait(500);
        if (QTest::qWaitFor(designing, kWaitMs)) return ::testing::AssertionSuccess();
        const QList<QMdiSubWindow*> stack = area->subWindowList(QMdiArea::StackingOrder);
        QMdiSubWindow* current = area->currentSubWindow();
        return ::testing::AssertionFailure()
               << "in front "
               << (stack.isEmpty() ? "none" : stack.last()->windowTitle().toStdString())
               << ", current "
               << (current != nullptr ? current->windowTitle().toStdString() : "none")
               << ", the active window " << Describe(QApplication::activeWindow()).toStdString()
               << ", the palette serves "
               << (window->EditFieldsForm() != nullptr &&
                           window->EditFieldsForm()->CurrentDatabase() != nullptr
                       ? window->EditFieldsForm()->CurrentDatabase()->CardFileTitle().toStdString()
                       : "none");
    }
};

}  // namespace

// Every step of design work (a field's kind changed, its label, a field added and one deleted,
// the palette closed) keeps the designed window the one in front and active, beside one or two
// other card windows.
TEST_P(CardWindowOnX11Design, TheDesignedWindowStaysActiveThroughEveryStep) {
    const auto [count, designed] = GetParam();
    std::vector<frmRecordia*> windows;
    for (int i = 0; i < count; ++i) {
        const QString path = CardFileWith(QStringLiteral("file%1.tbr").arg(i + 1),
                                          {QStringLiteral("Card %1").arg(i + 1)}, kCardFindView);
        windows.push_back(OpenActive(path, kCardFindView));
        ASSERT_NE(windows.back(), nullptr);
    }
    frmRecordia* window = windows[static_cast<size_t>(designed)];
    frame->MdiArea()->setActiveSubWindow(SubWindowOf(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return IsActiveDocument(window); }, kWaitMs));
    ASSERT_TRUE(Keys({QStringLiteral("alt+e")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->EditMenu->isVisible(); }, kWaitMs));
    ASSERT_TRUE(Keys({QStringLiteral("e")}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->EditFieldsForm() != nullptr; }, kWaitMs));
    frmEditFields* palette = window->EditFieldsForm();
    ASSERT_TRUE(QTest::qWaitFor([&] { return palette->isActiveWindow(); }, kWaitMs));
    palette->move(880, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return palette->pos().x() >= 860; }, kWaitMs));
    ASSERT_TRUE(StillDesigning(window)) << "as design mode starts";

    // Each step as a user takes it, from a field picked on the card, which then has the keyboard.
    auto pick = [&](const QString& name) {
        LimitedLineEdit* field = BoxOf(window, name);
        ASSERT_NE(field, nullptr) << name.toStdString();
        ASSERT_TRUE(Click(*field));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window->SelectedControl() == field && field->hasFocus(); }, kWaitMs));
    };
    auto answerYes = [&](const std::function<void()>& ask) {
        RealMessageBoxes boxes;
        ModalAnswer yes({QStringLiteral("y")});
        ask();
        EXPECT_TRUE(QTest::qWaitFor([&] { return yes.Done(); }, kWaitMs)) << "no question";
    };
    struct Step {
        const char* name;
        std::function<void()> take;
    };
    const Step steps[] = {
        {"a field's kind changed, with Yes",
         [&] {
             pick(QStringLiteral("Field1"));
             answerYes([&] {
                 ASSERT_TRUE(Click(*palette->cmbFieldType));
                 ASSERT_TRUE(QTest::qWaitFor(
                     [&] { return palette->cmbFieldType->view()->isVisible(); }, kWaitMs));
                 ASSERT_TRUE(Keys({QStringLiteral("Down"), QStringLiteral("Return")}));
             });
             EXPECT_EQ(
                 window->FieldType(window->MainTableDef().FieldByName(QStringLiteral("Field1"))),
                 FieldKind::kWholeNumber);
         }},
        {"a field's label typed and stored",
         [&] {
             pick(QStringLiteral("Field3"));
             ASSERT_TRUE(Click(*palette->txtFieldLabel));
             ASSERT_TRUE(
                 QTest::qWaitFor([&] { return palette->txtFieldLabel->hasFocus(); }, kWaitMs));
             ASSERT_TRUE(Keys({QStringLiteral("ctrl+a")}));
             ASSERT_TRUE(Type(QStringLiteral("Size")));
             ASSERT_TRUE(Keys({QStringLiteral("Tab")}));
             ASSERT_TRUE(
                 QTest::qWaitFor([&] { return !palette->txtFieldLabel->hasFocus(); }, kWaitMs));
             EXPECT_EQ(
                 window->FieldLabel(window->MainTableDef().FieldByName(QStringLiteral("Field3"))),
                 QStringLiteral("Size"));
         }},
        {"a field dragged from the palette onto the card",
         [&] {
             pick(QStringLiteral("Field4"));
             const qsizetype fields = window->txtField.size();
             const QPoint spot = Background(window, frame->MdiArea());
             ASSERT_FALSE(spot.isNull()) << "no free place on the card in sight";
             ASSERT_TRUE(Drag(*palette->lblNewField, *window, spot));
             ASSERT_TRUE(
                 QTest::qWaitFor([&] { return window->txtField.size() == fields + 1; }, kWaitMs));
         }},
        {"a field deleted with the Delete key, with Yes",
         [&] {
             pick(QStringLiteral("Field2"));
             answerYes([&] { ASSERT_TRUE(Keys({QStringLiteral("Delete")})); });
             EXPECT_EQ(BoxOf(window, QStringLiteral("Field2")), nullptr);
         }},
        {"the palette closed by its Close button's letter",
         [&] {
             pick(QStringLiteral("Field5"));
             ASSERT_TRUE(Click(*palette->lblNewField));
             ASSERT_TRUE(QTest::qWaitFor([&] { return palette->isActiveWindow(); }, kWaitMs));
             ASSERT_TRUE(Keys({QStringLiteral("alt+c")}));
             ASSERT_TRUE(QTest::qWaitFor([&] { return !window->DesignMode(); }, kWaitMs));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.take();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(StillDesigning(window)) << step.name;
    }
    EXPECT_TRUE(KeyboardIn(window));
}

INSTANTIATE_TEST_SUITE_P(BesideOtherCardWindows, CardWindowOnX11Design,
                         ::testing::Values(std::pair{2, 1}, std::pair{3, 1}, std::pair{3, 2}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return "Window" + std::to_string(info.param.second + 1) + "Of" +
                                    std::to_string(info.param.first);
                         });

namespace {

// A key typed, and the menu that it opens (nothing when it opens none).
struct Stroke {
    const char* key;
    QMenu* frmRecordia::*opens = nullptr;
};

// A command of the card window chosen by its keys, with what it brings up and how that goes.
struct Command {
    const char* name;
    int32_t view;
    std::vector<Stroke> keys;
    // A modal dialog or box answered with these keys; none when the command shows none.
    QStringList answer = {};
    // A window beside the card window, closed by the window manager's close (Alt+F4).
    std::optional<Satellite> companion = std::nullopt;
    // Before it closes, a menu of the frame opened by its key from that window, then left.
    bool menuFromCompanion = false;
};

void PrintTo(const Command& command, std::ostream* out) {
    *out << command.name;
}

class CardWindowOnX11Command : public CardWindowOnX11,
                               public ::testing::WithParamInterface<Command> {};

}  // namespace

// After each command, dialog and satellite window of the card window, an enabled control of the
// card window has the keyboard and takes the keys typed next.
TEST_P(CardWindowOnX11Command, LeavesTheKeyboardInTheCardWindow) {
    const Command& command = GetParam();
    const QString path = CardFileWith(QStringLiteral("class.tbr"), {"Ann", "Bob", "Cid"},
                                      static_cast<int16_t>(command.view));
    frmRecordia* window = OpenActive(path, command.view);
    ASSERT_NE(window, nullptr);
    // The keyboard where a user typing into the card has it: a field of the find view, the
    // name elsewhere.
    QWidget* start = command.view == kCardFindView && window->txtField.size() > 1
                         ? static_cast<QWidget*>(window->txtField[1])
                         : window->txtName;
    ASSERT_TRUE(Click(*start));
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->hasFocus(); }, kWaitMs));

    std::optional<RealMessageBoxes> boxes;
    std::optional<ModalAnswer> answer;
    if (!command.answer.isEmpty()) {
        boxes.emplace();
        answer.emplace(command.answer);
    }
    for (const Stroke& stroke : command.keys) {
        ASSERT_TRUE(Keys({QLatin1String(stroke.key)}));
        if (stroke.opens != nullptr) {
            QMenu* menu = window->*stroke.opens;
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kWaitMs))
                << stroke.key << " opened no menu";
        }
    }
    if (answer) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer->Done(); }, kWaitMs))
            << "no dialog came up, or it did not close";
        answer.reset();
        boxes.reset();
    }
    if (command.companion) {
        QWidget* companion = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                companion = window->Satellites().Existing(*command.companion);
                return companion != nullptr && companion->isActiveWindow();
            },
            kWaitMs))
            << "the window did not come up with the keyboard";
        if (command.menuFromCompanion) {
            ASSERT_TRUE(Keys({QStringLiteral("alt+v")}));
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->ViewMenu->isVisible(); }, kWaitMs));
            ASSERT_TRUE(Keys({QStringLiteral("Escape"), QStringLiteral("Escape")}));
            ASSERT_TRUE(QTest::qWaitFor([&] { return !window->ViewMenu->isVisible(); }, kWaitMs));
            ASSERT_TRUE(QTest::qWaitFor([&] { return companion->isActiveWindow(); }, kWaitMs));
        }
        ASSERT_TRUE(Keys({QStringLiteral("alt+F4")}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !companion->isVisible(); }, kWaitMs));
    }
    EXPECT_TRUE(KeyboardIn(window));
}

INSTANTIATE_TEST_SUITE_P(
    CardWindowCommands, CardWindowOnX11Command,
    ::testing::Values(
        Command{"FindCard", kCardFindView, {{"ctrl+f"}}, {"Escape"}},
        Command{"CreateQuery", kCardFindView, {{"ctrl+q"}}, {"Escape"}},
        Command{
            "SortCancelled", kCardFindView, {{"alt+d", &frmRecordia::DataMenu}, {"s"}}, {"Escape"}},
        Command{"SortDone", kCardFindView, {{"alt+d", &frmRecordia::DataMenu}, {"s"}}, {"Return"}},
        Command{
            "CountOptions", kCardFindView, {{"alt+d", &frmRecordia::DataMenu}, {"o"}}, {"Escape"}},
        Command{"Report",
                kCardFindView,
                // Export Data has no letter: from New, up round to Exit, Print and Export Data.
                {{"alt+f", &frmRecordia::FileMenu},
                 {"Up"},
                 {"Up"},
                 {"Up"},
                 {"Right", &frmRecordia::ExportMenu},
                 {"r"}},
                {"Escape"}},
        Command{"PrintByItsKey", kCardFindView, {{"ctrl+p"}}, {"Escape"}},
        Command{"PrintFromTheMenu",
                kCardFindView,
                {{"alt+f", &frmRecordia::FileMenu}, {"p"}},
                {"Escape"}},
        Command{"OpenCancelled", kCardCardView, {{"ctrl+o"}}, {"Escape"}},
        Command{"LoadPictureCancelled",
                kCardCardView,
                {{"alt+f", &frmRecordia::FileMenu}, {"l"}},
                {"Escape"}},
        Command{"DeleteRecordAnsweredNo",
                kCardCardView,
                {{"alt+r", &frmRecordia::RecordMenu}, {"d"}},
                {"n"}},
        Command{"DeleteRecordAnsweredYes",
                kCardFindView,
                {{"alt+r", &frmRecordia::RecordMenu}, {"d"}},
                {"y"}},
        Command{"About", kCardCardView, {{"alt+h", &frmRecordia::HelpMenu}, {"a"}}, {"Escape"}},
        Command{"NextRecord", kCardFindView, {{"alt+r", &frmRecordia::RecordMenu}, {"n"}}},
        Command{"LastRecord", kCardFindView, {{"alt+r", &frmRecordia::RecordMenu}, {"l"}}},
        Command{"AddRecord", kCardFindView, {{"alt+r", &frmRecordia::RecordMenu}, {"a"}}},
        Command{"Refresh", kCardFindView, {{"F5"}}},
        Command{"ToTheCardView", kCardFindView, {{"alt+v", &frmRecordia::ViewMenu}, {"r"}}},
        Command{"ToThePictureView", kCardFindView, {{"alt+v", &frmRecordia::ViewMenu}, {"o"}}},
        Command{"ToTheFindView", kCardCardView, {{"alt+v", &frmRecordia::ViewMenu}, {"s"}}},
        Command{"FindViewAgain", kCardFindView, {{"alt+v", &frmRecordia::ViewMenu}, {"s"}}},
        Command{"EditFieldsClosed",
                kCardFindView,
                {{"alt+e", &frmRecordia::EditMenu}, {"e"}},
                {},
                Satellite::EditFields},
        Command{"CountWindow",
                kCardFindView,
                {{"alt+d", &frmRecordia::DataMenu}, {"c"}},
                {},
                Satellite::Count},
        Command{"CountWindowAfterAMenu",
                kCardFindView,
                {{"alt+d", &frmRecordia::DataMenu}, {"c"}},
                {},
                Satellite::Count,
                true},
        Command{"QueriesWindow",
                kCardFindView,
                {{"alt+e", &frmRecordia::EditMenu}, {"s"}},
                {},
                Satellite::Queries},
        Command{"QueriesWindowAfterAMenu",
                kCardFindView,
                {{"alt+e", &frmRecordia::EditMenu}, {"s"}},
                {},
                Satellite::Queries,
                true},
        Command{"TableView",
                kCardFindView,
                {{"alt+v", &frmRecordia::ViewMenu}, {"t"}},
                {},
                Satellite::TableView},
        Command{"TableViewAfterAMenu",
                kCardFindView,
                {{"alt+v", &frmRecordia::ViewMenu}, {"t"}},
                {},
                Satellite::TableView,
                true},
        Command{"PictureLibrary",
                kCardPictureView,
                {{"alt+v", &frmRecordia::ViewMenu}, {"p"}},
                {},
                Satellite::PictureLibrary},
        Command{"PictureLibraryAfterAMenu",
                kCardPictureView,
                {{"alt+v", &frmRecordia::ViewMenu}, {"p"}},
                {},
                Satellite::PictureLibrary,
                true}),
    [](const ::testing::TestParamInfo<Command>& info) { return std::string(info.param.name); });
