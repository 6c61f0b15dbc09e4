/*
 * Converts units and key codes and finds the dialog and caption to use, preferring the frame's and
 * falling back to local ones.
 */
#include "plotter/windows/frmChartoraSupport.h"

#include <QAction>
#include <QKeyEvent>
#include <QList>
#include <QMenu>

#include "frame/frmMDI.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/text/SharedFunctions.h"

namespace ChartoraSupport {

int Px(double twips) {
    return General::NearestInt(twips / kTwips);
}

CommonDialog& Dialog() {
    if (frmMDI* frame = MDIForm()) return frame->CommonDialog;
    // Created on first use and kept, so settings from one call are still there in the next.
    static CommonDialog standalone;
    return standalone;
}

QString FrameCaption() {
    return MDIForm() != nullptr ? MDIForm()->Caption() : QString::fromLatin1(kAppTitle);
}

int KeyAsciiOf(const QKeyEvent* event) {
    const int32_t typed = General::TypedKeyAscii(*event);
    // Codes from 256 up become 0, which eventFilter treats as no typed character.
    return typed < 256 ? typed : 0;
}

QAction* AddItem(QMenu* menu, QList<QAction*>& items) {
    QAction* item = menu->addAction(QString());
    items << item;
    return item;
}

}  // namespace ChartoraSupport
