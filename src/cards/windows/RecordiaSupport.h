#pragma once

#include <QRect>
#include <QString>

class CommonDialog;
class QDialog;
class QWidget;

// Small helpers the card window's source files share.
namespace RecordiaSupport {

inline constexpr const char* kAppTitle = "Tabulon";

// Twips to whole pixels of the reference screen (15 twips to a pixel, a half to even).
int Px(double twips);
QRect Px(const QRect& twips);
double Twips(int pixels);

// Places a control at a rectangle in twips and returns it, for building forms.
template <typename Control>
Control* Placed(Control* control, int left, int top, int width, int height) {
    control->setGeometry(Px(QRect(left, top, width, height)));
    return control;
}

// The frame's common dialog, or one of the card tool's own where there is no frame.
CommonDialog& Dialog();
// The parent for the window's message and dialog boxes.
QWidget* DialogParent(QWidget* window);
// Moves a dialog so that its centre is the centre of the owner on the screen.
void CentreOn(QWidget* dialog, const QWidget* owner);
// A fixed dialog of the card tool: a title bar with a close box only, Arial 9.75.
void MakeFixedDialog(QDialog& dialog);

}  // namespace RecordiaSupport
