#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// The message box of the forms runtime: a text, buttons and an icon given as one style value, a
// title ("Tabulon" unless given), and the answer as a button code. A box whose buttons are Yes
// and No only has no escape: Esc and the window's close do nothing, so that no key answers "No"
// by accident; Yes, No and Cancel keep Cancel as the escape. Tests install a responder so that no
// modal box blocks them; every box shown is then passed to it instead.
namespace MessageBox {

// Buttons (low bits) and icons, combined with |, as the runtime's style values.
enum Style : int {
    kOkOnly = 0,
    kOkCancel = 1,
    kYesNoCancel = 3,
    kYesNo = 4,
    kCritical = 16,
    kQuestion = 32,
    kExclamation = 48,
    kInformation = 64,
    kDefaultButton2 = 256,  // the second button (No of Yes and No) is the default
};

// Answers, as the runtime's codes.
enum Answer : int { kOk = 1, kCancel = 2, kYes = 6, kNo = 7 };

inline constexpr const char* kDefaultTitle = "Tabulon";

struct Shown {
    QString text;
    int style;
    QString title;
};

using Responder = std::function<int(const Shown&)>;

int Show(QWidget* parent, const QString& text, int style = kOkOnly,
         const QString& title = QString::fromLatin1(kDefaultTitle));

// Replaces the modal box with a function (tests); an empty function restores the real box.
// Returns the responder that was installed before.
Responder SetResponder(Responder responder);

// Installs a responder for the lifetime of the object and records every box shown; the one
// installed before comes back afterwards.
class ScopedResponder {
  public:
    explicit ScopedResponder(std::function<int(const Shown&)> answer = {});
    ~ScopedResponder();
    ScopedResponder(const ScopedResponder&) = delete;
    ScopedResponder& operator=(const ScopedResponder&) = delete;

    const std::vector<Shown>& Boxes() const { return boxes_; }

  private:
    std::vector<Shown> boxes_;
    std::function<int(const Shown&)> answer_;
    Responder previous_;
};

}  // namespace MessageBox
