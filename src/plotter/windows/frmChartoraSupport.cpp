#include "plotter/windows/frmChartoraSupport.h"

#include <QAction>
#include <QKeyEvent>
#include <QList>
#include <QMenu>

#include "frame/frmMDI.h"
#include "platform/controls/CommonDialog.h"
#include "platform/text/SharedFunctions.h"

namespace ChartoraSupport {

int Px(double twips) {
    return General::NearestInt(twips / kTwips);
}

CommonDialog& Dialog() {
    if (frmMDI* frame = MDIForm()) return frame->CommonDialog;
    static CommonDialog standalone;
    return standalone;
}

QString FrameCaption() {
    return MDIForm() != nullptr ? MDIForm()->Caption() : QString::fromLatin1(kAppTitle);
}

int KeyAsciiOf(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.size() != 1) return 0;
    const char16_t c = text.at(0).unicode();
    return c < 256 ? c : 0;
}

QAction* AddItem(QMenu* menu, QList<QAction*>& items) {
    QAction* item = menu->addAction(QString());
    items << item;
    return item;
}

}  // namespace ChartoraSupport
