/*
 * Converts between twips and pixels and prepares dialogs: which common dialog and parent to use,
 * where to place a dialog and how it looks. The frame is looked up at each call, so the answers
 * follow whether one exists at that moment.
 */
#include "cards/windows/RecordiaSupport.h"

#include <QDialog>
#include <QWidget>

#include "frame/frmMDI.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/FlexGrid.h"
#include "platform/text/SharedFunctions.h"

namespace RecordiaSupport {

int Px(double twips) {
    return General::NearestInt(twips / FlexGrid::kTwipsPerPixel);
}

// The four parts are rounded separately, so a right edge may differ from its own rounding: left 7
// and width 7 both give 0, though 14 twips gives 1.
QRect Px(const QRect& twips) {
    return {Px(twips.x()), Px(twips.y()), Px(twips.width()), Px(twips.height())};
}

double Twips(int pixels) {
    return static_cast<double>(pixels) * FlexGrid::kTwipsPerPixel;
}

CommonDialog& Dialog() {
    if (frmMDI* frame = MDIForm()) return frame->CommonDialog;
    // Made at the first call without a frame, then reused, settings included.
    static CommonDialog standalone;
    return standalone;
}

QWidget* DialogParent(QWidget* window) {
    if (frmMDI* frame = MDIForm()) return frame;
    return window;
}

void CentreOn(QWidget* dialog, const QWidget* owner) {
    if (owner == nullptr) return;
    // The frame geometry counts the title bar and borders, and move() places that outer corner.
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(owner->mapToGlobal(owner->rect().center()));
    dialog->move(frame.topLeft());
}

void MakeFixedDialog(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    dialog.setFont(font);
}

}  // namespace RecordiaSupport
