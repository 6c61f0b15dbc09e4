#pragma once

// The underlined letters of a window, pressed as a user presses them: Alt and the letter typed
// through the X server (xdotool) from the focus the window gives itself when it comes up, and
// the control the letter belongs to watched for its answer (a button clicked, a check box
// toggled, an option chosen, a labelled box or a frame given the focus, a menu opened). Shared
// by the tools' X11 tests, each with its own table of windows and of how a user opens them.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DialogLetters {

// Long enough for a window to come up, or to answer a key, on a loaded machine.
constexpr int kWaitMs = 10000;

// The letter a caption underlines, in lower case; none for a caption without one ("&&" is an
// ampersand).
inline QChar Mnemonic(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toLower();
    }
    return {};
}

// One underlined letter of a window and what carries it.
struct Letter {
    QChar key;
    QPointer<QWidget> control;  // the button, label, frame or menu bar
    QPointer<QAction> menu;     // for a menu bar: the menu's title
    QString caption;
};

// The captions with an underlined letter that a user can use in the window now: its visible,
// enabled controls (buttons, check boxes, options, frames, labels) and the titles of its menu
// bar.
inline std::vector<Letter> LettersOf(QWidget& window) {
    std::vector<Letter> letters;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->window() != &window || !widget->isVisible() || !widget->isEnabled()) continue;
        QString caption;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            caption = button->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            caption = group->title();
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->textFormat() != Qt::PlainText) caption = label->text();
        } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            for (QAction* title : bar->actions()) {
                const QChar key = Mnemonic(title->text());
                if (!key.isNull() && title->isVisible() && title->isEnabled())
                    letters.push_back({key, bar, title, title->text()});
            }
            continue;
        }
        const QChar key = Mnemonic(caption);
        if (!key.isNull()) letters.push_back({key, widget, nullptr, caption});
    }
    std::sort(letters.begin(), letters.end(),
              [](const Letter& a, const Letter& b) { return a.key < b.key; });
    return letters;
}

// The letters as one text, sorted: "acl".
inline QString Keys(const std::vector<Letter>& letters) {
    QString keys;
    for (const Letter& letter : letters) keys += letter.key;
    return keys;
}

inline QString Described(const Letter& letter) {
    return QStringLiteral("Alt+%1 (\"%2\", %3)")
        .arg(letter.key.toUpper(), letter.caption,
             letter.control ? QString::fromLatin1(letter.control->metaObject()->className())
                            : QStringLiteral("gone"));
}

// Whether the keyboard is on what the letter's control stands for: the control itself, a box
// inside its frame, the box it labels.
inline bool HasFocus(const Letter& letter) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* control = letter.control;
    if (focus == nullptr || control == nullptr) return false;
    if (auto* label = qobject_cast<QLabel*>(control)) control = label->buddy();
    return control != nullptr && (focus == control || control->isAncestorOf(focus));
}

// Watches the control a letter belongs to, from before its key, for the answer the letter
// asks of it.
class Answer : public QObject {
  public:
    explicit Answer(const Letter& letter) : letter_(letter) {
        if (auto* button = qobject_cast<QAbstractButton*>(letter.control)) {
            wasChecked_ = button->isChecked();
            connect(button, &QAbstractButton::clicked, this, [this] { clicked_ = true; });
        }
        if (auto* group = qobject_cast<QGroupBox*>(letter.control)) {
            wasChecked_ = group->isChecked();
        }
        if (letter.menu != nullptr && letter.menu->menu() != nullptr) {
            connect(letter.menu->menu(), &QMenu::aboutToShow, this, [this] { clicked_ = true; });
        }
    }

    // What the letter should do, in words.
    QString Expected() const {
        if (letter_.menu != nullptr) return QStringLiteral("open its menu");
        if (qobject_cast<QCheckBox*>(letter_.control)) return QStringLiteral("toggle the box");
        if (qobject_cast<QRadioButton*>(letter_.control)) return QStringLiteral("choose it");
        if (qobject_cast<QAbstractButton*>(letter_.control)) return QStringLiteral("click it");
        if (qobject_cast<QGroupBox*>(letter_.control))
            return QStringLiteral("give the frame the focus");
        return QStringLiteral("give the labelled box the focus");
    }

    bool Seen() const {
        QWidget* control = letter_.control;
        if (control == nullptr) return clicked_;  // a button that closed its window
        if (letter_.menu != nullptr) return clicked_;
        if (auto* box = qobject_cast<QCheckBox*>(control))
            return clicked_ && box->isChecked() != wasChecked_;
        if (auto* option = qobject_cast<QRadioButton*>(control))
            return clicked_ && option->isChecked();
        if (qobject_cast<QAbstractButton*>(control)) return clicked_;
        QWidget* focus = QApplication::focusWidget();
        if (auto* group = qobject_cast<QGroupBox*>(control)) {
            if (group->isCheckable()) return group->isChecked() != wasChecked_;
            return focus != nullptr && group->isAncestorOf(focus);
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QWidget* buddy = label->buddy();
            return buddy != nullptr && focus != nullptr &&
                   (focus == buddy || buddy->isAncestorOf(focus) || focus == buddy->focusProxy());
        }
        return false;
    }

  private:
    Letter letter_;
    bool wasChecked_ = false;
    bool clicked_ = false;
};

// One window of the program as a user opens it.
struct Window {
    std::string name;
    // The user's command that brings the window up; a modal window's returns once it closes.
    std::function<void()> open;
    // The window once it is up, or null.
    std::function<QWidget*()> find;
    // The underlined letters it shows when it comes up, sorted ("acl").
    QString letters;
    // Letters that the string table gives to two of its controls: the letter then only moves the
    // focus to one of them, as a shared letter does on every platform.
    QString shared = {};
    // What the user does in the window before the letters, when they are offered only then (a
    // condition completed, say); the letters are pressed from where it leaves the keyboard.
    std::function<void(QWidget&)> prepare = {};
};

// The window of a class that is up: the active modal window, or a visible top-level one.
template <class Shown>
std::function<QWidget*()> Up() {
    return []() -> QWidget* {
        if (auto* modal = qobject_cast<Shown*>(QApplication::activeModalWidget()))
            return modal->isVisible() ? modal : nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<Shown*>(top); shown != nullptr && shown->isVisible())
                return shown;
        }
        return nullptr;
    };
}

// Keys typed through the X server to the window that has the keyboard ("alt+c", "ctrl+p").
inline bool TypeKeys(const QStringList& keys) {
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")};
    arguments << keys;
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// A window that keys typed into its tool's window bring up, for the tests of a folder's windows.
struct KeyedWindow {
    const char* name;
    QStringList keys;
    std::function<QWidget*()> find;
    const char* letters;
    // Letters the string table gives to two controls of the window.
    const char* shared = "";
};

// The window as the user opens it: ready puts the keyboard in the tool's window, then the keys
// are typed.
inline Window Opened(const KeyedWindow& shown, const std::function<void()>& ready) {
    return {shown.name,
            [&shown, ready] {
                ready();
                EXPECT_TRUE(TypeKeys(shown.keys));
            },
            shown.find, QString::fromLatin1(shown.letters), QString::fromLatin1(shown.shared)};
}

// The name of a case's test: the case's own.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.name);
}

// Closes what a letter opened (a menu) and then the window itself.
inline void CloseUp(QWidget* window) {
    for (int i = 0; i < 5 && QApplication::activePopupWidget() != nullptr; ++i) {
        QApplication::activePopupWidget()->close();
    }
    if (window == nullptr || !window->isVisible()) return;
    if (auto* dialog = qobject_cast<QDialog*>(window); dialog != nullptr && dialog->isModal()) {
        dialog->reject();
    } else {
        window->close();
    }
}

// Opens the window as the user does and runs steps in it once it is up, is the active window
// and has given itself its first focus (and the user has done what the window's entry prepares);
// the window is closed afterwards. False when it did not
// come up.
inline bool WithWindow(const Window& window, const std::function<void(QWidget&)>& steps) {
    bool ran = false;
    bool busy = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* shown = window.find();
        if (busy || ran || shown == nullptr || !shown->isActiveWindow()) return;
        if (QApplication::focusWidget() == nullptr ||
            QApplication::focusWidget()->window() != shown)
            return;
        busy = true;
        if (window.prepare) window.prepare(*shown);
        steps(*shown);
        CloseUp(window.find());
        ran = true;
        busy = false;
    });
    poll.start(20);
    window.open();
    const bool up = QTest::qWaitFor([&] { return ran; }, kWaitMs);
    poll.stop();
    if (!up) CloseUp(window.find());
    return up;
}

// A letter two controls share, pressed from the window's first focus, gives the keyboard to one
// of them.
inline void CheckSharedLetter(const Window& window, QChar key) {
    bool answered = false;
    QString firstFocus;
    const bool up = WithWindow(window, [&](QWidget& shown) {
        std::vector<Letter> sharing = LettersOf(shown);
        std::erase_if(sharing, [key](const Letter& letter) { return letter.key != key; });
        firstFocus = QString::fromLatin1(QApplication::focusWidget()->metaObject()->className());
        if (!TypeKeys({QStringLiteral("alt+") + key})) return;
        answered = QTest::qWaitFor(
            [&] { return std::any_of(sharing.begin(), sharing.end(), HasFocus); }, kWaitMs);
    });
    EXPECT_TRUE(up && answered) << "Alt+" << QString(key.toUpper()).toStdString()
                                << " gave none of the controls it is given to the focus from the "
                                   "first focus ("
                                << firstFocus.toStdString() << ")";
}

// Every underlined letter of the window, each pressed from the window's first focus in an
// opening of its own, answers as its control should; no two controls share a letter but those
// the window's entry names.
inline void CheckLetters(const Window& window) {
    SCOPED_TRACE(window.name);
    std::vector<Letter> letters;
    ASSERT_TRUE(WithWindow(window, [&](QWidget& shown) { letters = LettersOf(shown); }))
        << "the window did not come up with the keyboard";
    EXPECT_EQ(Keys(letters).toStdString(), window.letters.toStdString())
        << "the underlined letters the window shows";
    std::map<QChar, QStringList> captions;
    for (const Letter& letter : letters) captions[letter.key] << letter.caption;
    for (const auto& [key, sharing] : captions) {
        EXPECT_EQ(sharing.size() > 1, window.shared.contains(key))
            << "Alt+" << QString(key.toUpper()).toStdString() << " is given to "
            << sharing.join(", ").toStdString();
    }
    for (size_t i = 0; i < letters.size(); ++i) {
        if (window.shared.contains(letters[i].key)) {
            if (i == 0 || letters[i - 1].key != letters[i].key)
                CheckSharedLetter(window, letters[i].key);
            continue;
        }
        bool pressed = false;
        bool answered = false;
        QString expected;
        QString firstFocus;
        const bool up = WithWindow(window, [&](QWidget& shown) {
            const std::vector<Letter> now = LettersOf(shown);
            if (now.size() != letters.size()) return;
            const Letter& letter = now[i];
            if (letter.key != letters[i].key) return;
            firstFocus =
                QString::fromLatin1(QApplication::focusWidget()->metaObject()->className());
            const Answer answer(letter);
            expected = answer.Expected();
            // A window the letter's button opens in its turn (a dialog of its own) is closed.
            QTimer nested;
            QObject::connect(&nested, &QTimer::timeout, [&shown] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                if (dialog != nullptr && dialog != &shown && dialog->isVisible()) dialog->reject();
            });
            nested.start(20);
            pressed = TypeKeys({QStringLiteral("alt+") + letter.key});
            answered = QTest::qWaitFor([&] { return answer.Seen(); }, kWaitMs);
        });
        EXPECT_TRUE(up && pressed && answered)
            << Described(letters[i]).toStdString() << " did not " << expected.toStdString()
            << " from the first focus (" << firstFocus.toStdString() << ")";
    }
}

}  // namespace DialogLetters
