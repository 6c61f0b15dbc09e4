/*
 * Makes, finds, shows and deletes the windows around a card window. Two static tables, indexed by
 * kind, hold the registrations and the shared windows; each SatelliteWindows object holds its own
 * companions. Slot picks between the two stores, and Window fills an empty slot through the
 * registration's Create. ShowModal and ShowModeless both go through Window, then hand the card
 * window over before anything appears. Slots are QPointers, so a window deleted elsewhere empties
 * its slot and is made again at the next use.
 */
#include "cards/windows/SatelliteWindows.h"

#include <QScreen>
#include <algorithm>
#include <cassert>

#include "cards/windows/frmRecordia.h"
#include "frame/frmMDI.h"

namespace {

// The registered windows, and the program's one instance of each shared kind.
std::array<SatelliteWindows::Registration, kSatelliteKinds>& Registrations() {
    // A function-local static is built at its first use, so registering works even from another
    // file's static initialiser.
    static std::array<SatelliteWindows::Registration, kSatelliteKinds> registrations;
    return registrations;
}

std::array<QPointer<QWidget>, kSatelliteKinds>& SharedWindows() {
    static std::array<QPointer<QWidget>, kSatelliteKinds> windows;
    return windows;
}

size_t IndexOf(Satellite kind) {
    return static_cast<size_t>(kind);
}

const SatelliteWindows::Registration& RegistrationOf(Satellite kind) {
    return Registrations()[IndexOf(kind)];
}

// Left to the window manager, a satellite lands in the screen's corner, over the frame's menu
// bar (the frame fills the screen). The first showing puts it beside its card window instead,
// inside the screen; afterwards it stays wherever the user moves it.
void PlaceBesideOnFirstShowing(QWidget& window, const QWidget& cardWindow) {
    static constexpr char kPlaced[] = "tabulonPlacedBesideCardWindow";
    // The mark is kept on the window itself, so a window made anew is placed again. With no screen
    // known it is not set, and the next showing tries once more.
    if (window.property(kPlaced).toBool() || cardWindow.screen() == nullptr) return;
    window.setProperty(kPlaced, true);
    // A card window embedded in a parent is measured by that parent, whose area includes whatever
    // surrounds the card.
    const QWidget& shown = cardWindow.isWindow() || cardWindow.parentWidget() == nullptr
                               ? cardWindow
                               : *cardWindow.parentWidget();
    const QRect card(shown.mapToGlobal(QPoint(0, 0)), shown.size());
    const QRect screen = cardWindow.screen()->availableGeometry();
    constexpr int kGap = 8;
    int x = card.right() + kGap;
    // With a screen whose right edge is 1919, a card ending at 1800 and a window 300 wide, 1808 +
    // 300 is too far, so x becomes 1619. The final max keeps the top left corner on the screen
    // when the window is larger than it.
    if (x + window.width() > screen.right()) x = screen.right() - window.width();
    int y = card.top();
    if (y + window.height() > screen.bottom()) y = screen.bottom() - window.height();
    window.move(std::max(x, screen.left()), std::max(y, screen.top()));
}

}  // namespace

SatelliteWindows::Registration SatelliteWindows::Register(Satellite kind,
                                                          Registration registration) {
    // A shared window made by the registration being replaced goes with it.
    if (!IsCompanion(kind)) delete SharedWindows()[IndexOf(kind)].data();
    // After the swap the parameter holds the former registration, which is returned so that the
    // caller can put it back.
    std::swap(Registrations()[IndexOf(kind)], registration);
    return registration;
}

bool SatelliteWindows::IsRegistered(Satellite kind) {
    return static_cast<bool>(RegistrationOf(kind).Create);
}

SatelliteWindows::SatelliteWindows(frmRecordia& owner) : owner_(owner) {}

// Companions are normally children of the frame, which would keep them after the card window has
// gone, so they are deleted here. Shared windows stay.
SatelliteWindows::~SatelliteWindows() {
    UnloadCompanions();
}

// Companions must remain the first four values of Satellite: their enum value is used directly as
// the index into companions_.
QPointer<QWidget>& SatelliteWindows::Slot(Satellite kind) {
    return IsCompanion(kind) ? companions_[IndexOf(kind)] : SharedWindows()[IndexOf(kind)];
}

const QPointer<QWidget>& SatelliteWindows::Slot(Satellite kind) const {
    return IsCompanion(kind) ? companions_[IndexOf(kind)] : SharedWindows()[IndexOf(kind)];
}

// Satellites are owned by the frame; without one (a card window on its own) by the card
// window, so that they never outlive what they serve.
QWidget* SatelliteWindows::Parent() const {
    if (frmMDI* frame = MDIForm()) return frame;
    return &owner_;
}

QWidget* SatelliteWindows::Window(Satellite kind) {
    QPointer<QWidget>& slot = Slot(kind);
    if (slot != nullptr) return slot;
    const Registration& registration = RegistrationOf(kind);
    if (!registration.Create) return nullptr;
    slot = registration.Create(Parent());
    // Runs only for a window just made. The slot is already filled, so a call back to Window for
    // the same kind finds this window instead of making a second.
    if (slot != nullptr && registration.Introduce) registration.Introduce(*slot, owner_);
    return slot;
}

QWidget* SatelliteWindows::Existing(Satellite kind) const {
    return Slot(kind);
}

bool SatelliteWindows::IsShown(Satellite kind) const {
    const QWidget* window = Existing(kind);
    return window != nullptr && window->isVisible();
}

int SatelliteWindows::ShowModal(Satellite kind, int32_t exportType) {
    assert(IsModal(kind));
    auto* dialog = dynamic_cast<QDialog*>(Window(kind));
    if (dialog == nullptr) return QDialog::Rejected;
    const Registration& registration = RegistrationOf(kind);
    if (registration.HandOver) registration.HandOver(*dialog, owner_);
    if (registration.SetExportType) registration.SetExportType(*dialog, exportType);
    // The dialog can be destroyed while exec() runs its event loop; the QPointer then turns null
    // and the delete below does nothing.
    const QPointer<QDialog> shown = dialog;
    const int result = dialog->exec();
    // Deleting the dialog also clears its slot, so the next showing creates a new one.
    if (registration.Life == Lifetime::EachShowing) delete shown.data();
    return result;
}

QWidget* SatelliteWindows::ShowModeless(Satellite kind, const QString& caption) {
    assert(!IsModal(kind));
    QWidget* window = Window(kind);
    if (window == nullptr) return nullptr;
    const Registration& registration = RegistrationOf(kind);
    if (registration.HandOver) registration.HandOver(*window, owner_);
    if (!caption.isEmpty()) {
        if (registration.SetCaption) {
            registration.SetCaption(*window, caption);
        } else {
            window->setWindowTitle(caption);
        }
    }
    // A registered Show replaces the whole branch below, placement included. Otherwise the window
    // is placed before show(), so that it does not first appear elsewhere.
    if (registration.Show) {
        registration.Show(*window);
    } else {
        PlaceBesideOnFirstShowing(*window, owner_);
        window->show();
        window->raise();
        window->activateWindow();
    }
    return window;
}

void SatelliteWindows::Hide(Satellite kind) {
    if (QWidget* window = Existing(kind)) window->hide();
}

// Shared kinds are ignored, since another card window may be using them.
void SatelliteWindows::Unload(Satellite kind) {
    if (!IsCompanion(kind)) return;
    QPointer<QWidget>& slot = Slot(kind);
    QWidget* window = slot;
    // Cleared before the delete, so that code run by the window's destructor finds no window of
    // this kind here.
    slot = nullptr;
    delete window;
}

void SatelliteWindows::UnloadCompanions() {
    for (const Satellite kind :
         {Satellite::Count, Satellite::PictureLibrary, Satellite::TableView, Satellite::Queries}) {
        Unload(kind);
    }
}
