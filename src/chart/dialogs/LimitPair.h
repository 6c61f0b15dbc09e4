#pragma once

class QLineEdit;
class QWidget;

// The check the bar and line option dialogs make on a pair of typed axis limits.
namespace LimitPair {

// Equal limits: message "You cannot set the minimum and maximum to the same value." and
// false. A minimum above the maximum: the two boxes exchange their numbers (general number
// form) without a message. Otherwise true.
bool Check(QWidget* dialog, QLineEdit* minimum, QLineEdit* maximum);

}  // namespace LimitPair
