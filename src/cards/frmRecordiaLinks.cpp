// The web-address and linked-file buttons: their picture and the link in their tooltip.
#include <QFileIconProvider>
#include <QFileInfo>
#include <QToolButton>

#include "cards/CardIcons.h"
#include "cards/frmRecordia.h"
#include "platform/WidgetFunctions.h"

void frmRecordia::SetURL(QToolButton* button, const QString& address) {
    button->setIcon(CardIcons::Icon(address.isEmpty() ? 134 : 133));
    button->setToolTip(address);
}

// A file shows the icon its kind has; a folder, or a path that names nothing, a picture of
// its own. A file whose kind has no icon keeps the picture the button had.
void frmRecordia::SetResource(QToolButton* button, const QString& path) {
    button->setToolTip(path);
    const QFileInfo target(path);
    if (path.isEmpty() || !target.exists()) {
        button->setIcon(CardIcons::Icon(135));
    } else if (target.isDir()) {
        button->setIcon(CardIcons::Icon(136));
    } else {
        const QIcon icon = QFileIconProvider().icon(target);
        if (!icon.isNull()) button->setIcon(General::IconToPicture(icon));
    }
}
