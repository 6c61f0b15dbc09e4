// The web-address and linked-file buttons: their picture and the link in their tooltip;
// entering, choosing, dropping, clearing and opening links.
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeData>
#include <QToolButton>
#include <QUrl>

#include "cards/model/CardIcons.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "platform/base/AppError.h"
#include "platform/base/DesktopLinks.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/InputBox.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

using namespace RecordiaSupport;

namespace {

constexpr int32_t kChooseFileFlags = 0x281806;

}  // namespace

// The handlers read the address back from the tooltip, so the tooltip is the button's working
// value and not just a hint. Picture and tooltip are set together here to keep them in step.
void frmRecordia::SetURL(QToolButton* button, const QString& address) {
    button->setIcon(CardIcons::Icon(address.isEmpty() ? 134 : 133));
    button->setToolTip(address);
}

// A file shows the icon its kind has; a folder, or a path that names nothing, a picture of
// its own. A file whose kind has no icon keeps the picture the button had.
void frmRecordia::SetResource(QToolButton* button, const QString& path) {
    // The path goes into the tooltip even when nothing exists there, so a broken link is kept and
    // OpenLinkedFile can name it in its message.
    button->setToolTip(path);
    const QFileInfo target(path);
    if (path.isEmpty() || !target.exists()) {
        // An empty path and a missing file share this picture; the tooltip tells them apart.
        button->setIcon(CardIcons::Icon(135));
    } else if (target.isDir()) {
        button->setIcon(CardIcons::Icon(136));
    } else {
        const QIcon icon = QFileIconProvider().icon(target);
        if (!icon.isNull()) button->setIcon(General::IconToPicture(icon));
    }
}

// Handlers ----------------------------------------------------------------------------------

void frmRecordia::cmdURL_Click(int index) {
    if (designMode_) return;
    QToolButton* button = cmdURL[index];
    // An empty tooltip means that no link is set, so the click asks for one. Opening an existing
    // link leaves the record alone and needs no BeginEdit.
    if (button->toolTip().isEmpty()) {
        EnterURL(button);
    } else {
        OpenWebAddress(button->toolTip());
    }
}

void frmRecordia::cmdURL_MouseDown(int index, Qt::MouseButton button) {
    // A left click on a filled button opens its link, so the right button is the way to replace an
    // address that is already there.
    if (!designMode_ && button == Qt::RightButton) EnterURL(cmdURL[index]);
}

void frmRecordia::cmdURL_KeyDown(int index, int keyCode) {
    if (keyCode != Qt::Key_Backspace && keyCode != Qt::Key_Delete) return;
    // A null string counts as empty in SetURL, so picture and tooltip are reset together and the
    // next click asks for an address again.
    if (BeginEdit()) SetURL(cmdURL[index], QString());
    DeleteField(cmdURL[index]);
}

void frmRecordia::cmdResource_Click(int index) {
    if (designMode_) return;
    QToolButton* button = cmdResource[index];
    if (button->toolTip().isEmpty()) {
        ChooseResource(button);
    } else {
        // The button is passed, not its path, because OpenLinkedFile may have to redraw the
        // picture.
        OpenLinkedFile(button);
    }
}

void frmRecordia::cmdResource_MouseDown(int index, Qt::MouseButton button) {
    if (!designMode_ && button == Qt::RightButton) ChooseResource(cmdResource[index]);
}

void frmRecordia::cmdResource_KeyDown(int index, int keyCode) {
    if (keyCode != Qt::Key_Backspace && keyCode != Qt::Key_Delete) return;
    if (BeginEdit()) SetResource(cmdResource[index], QString());
    DeleteField(cmdResource[index]);
}

// With drop false this only answers whether the dragged data would fit; with drop true it also
// links the file. The result speaks of the data alone: it is true even when BeginEdit refuses or
// the path turns out too long.
bool frmRecordia::ResourceFileDrop(QToolButton* button, const QMimeData* data, bool drop) {
    if (data == nullptr || !data->hasUrls()) return false;
    const QList<QUrl> urls = data->urls();
    // A button holds one link, so two dragged files are refused, as is a single web address.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return false;
    // BeginEdit is reached only on the drop itself; merely dragging over the button must not start
    // an edit.
    if (drop && BeginEdit()) SetLinkedFile(button, urls.front().toLocalFile());
    return true;
}

// Entering, choosing and opening -----------------------------------------------------------

void frmRecordia::EnterURL(QToolButton* button) {
    // Editing is settled before the question, so nobody types an address that the record could not
    // take.
    if (!BeginEdit()) return;
    const QString answer = InputBox::Show(
        DialogParent(this),
        QStringLiteral("Enter the web address that you wish this record to reference."),
        QStringLiteral("Enter URL"), button->toolTip(), button->mapToGlobal(QPoint(0, 0)),
        LinkLength(button));
    // An empty answer keeps the old address. Blanking the text therefore does not clear the link;
    // Backspace or Delete on the button does.
    if (!answer.isEmpty()) SetURL(button, answer);
}

// Any failure of the dialog ends the choice as Cancel does.
void frmRecordia::ChooseResource(QToolButton* button) {
    if (!BeginEdit()) return;
    CommonDialog& dialog = Dialog();
    // Dialog() returns a reference, and the picture commands fill in its result too, so title,
    // filter, flags and names are set afresh before each showing.
    dialog.DialogTitle = QStringLiteral("Link Resource");
    dialog.Filter = QStringLiteral("All Files|*.*");
    dialog.FilterIndex = 1;
    dialog.Flags = kChooseFileFlags;
    dialog.DefaultExt.clear();
    dialog.FileName.clear();
    try {
        if (!dialog.ShowOpen(DialogParent(this))) return;
    } catch (const AppError&) {
        return;
    }
    if (!dialog.FileName.isEmpty()) SetLinkedFile(button, dialog.FileName);
}

void frmRecordia::SetLinkedFile(QToolButton* button, const QString& path) {
    // The path is made absolute before it is measured, so the length tested is that of the text
    // stored, and the link does not depend on the current folder.
    const QString full = QFileInfo(path).absoluteFilePath();
    // A path that is too long is refused whole, because a shortened one would name something else.
    // With a limit of 255, a path of 255 characters passes and one of 256 leaves the old link in
    // place.
    if (full.size() > LinkLength(button)) {
        MessageBox::Show(DialogParent(this),
                         QStringLiteral("The path of '%1' is longer than the %2 characters a "
                                        "linked-file field holds, so it cannot be linked.")
                             .arg(QFileInfo(path).fileName())
                             .arg(LinkLength(button)),
                         MessageBox::kExclamation);
        return;
    }
    SetResource(button, full);
}

// Only web and mail addresses go to the desktop: an address that would run a script or open
// a local file is refused.
void frmRecordia::OpenWebAddress(const QString& address) {
    // An invalid URL is the sign of refusal here, so it must be tested before Open is called.
    const QUrl url = DesktopLinks::WebAddressUrl(address);
    if (!url.isValid()) {
        MessageBox::Show(DialogParent(this),
                         QStringLiteral("The address '%1' cannot be opened: only web addresses "
                                        "(http, https) and mail addresses (mailto) are opened.")
                             .arg(address),
                         MessageBox::kExclamation);
        return;
    }
    DesktopLinks::Open(url);
}

void frmRecordia::OpenLinkedFile(QToolButton* button) {
    const QString path = button->toolTip();
    // The check is made at each opening, since the file may have been moved or replaced after it
    // was linked.
    switch (DesktopLinks::CheckLinkedFile(path)) {
        case DesktopLinks::FileCheck::Missing:
            // Setting the same path again is not idle: SetResource looks at the disk anew and
            // changes the picture, while the link itself stays.
            SetResource(button, path);  // the picture tells it too from now on
            MessageBox::Show(DialogParent(this),
                             QStringLiteral("The linked file '%1' cannot be found.").arg(path),
                             MessageBox::kExclamation);
            return;
        case DesktopLinks::FileCheck::Program:
            MessageBox::Show(DialogParent(this),
                             QStringLiteral("'%1' is a program. Linked files are opened with "
                                            "the program that shows them; programs themselves "
                                            "are never started.")
                                 .arg(path),
                             MessageBox::kExclamation);
            return;
        case DesktopLinks::FileCheck::Openable:
            // fromLocalFile keeps characters such as # in a file name as part of the path; parsed
            // as a plain URL, the rest would become a fragment.
            DesktopLinks::Open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
            return;
    }
}

int frmRecordia::LinkLength(const QToolButton* button) const {
    constexpr int kUnsized = 255;  // a text column created without a size
    const jet::Recordset* cards = MainTable();
    // Tags count fields from 1 and the recordset from 0: tag 3 gives ordinal 2. A tag that reads
    // as 0 gives -1 and falls back to 255.
    const int ordinal = General::Tag(button).toInt() - 1;
    if (cards == nullptr || ordinal < 0 || ordinal >= cards->FieldCount()) return kUnsized;
    const int size = cards->FieldInfo(ordinal).Size;
    // A size of 80 is returned as it is; a size of 0 means no declared limit and gives 255.
    return size > 0 ? size : kUnsized;
}
