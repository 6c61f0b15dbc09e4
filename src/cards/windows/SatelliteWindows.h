#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "frame/PrintDialog.h"

class frmRecordia;

// The windows around a card window, by kind.
//
// Companions (one set per card window, made on first use, hidden when the user closes them,
// unloaded when their card window closes): Count, Queries, PictureLibrary, TableView.
// Shared windows (one for the program, made on first use, serving the card window that last
// handed itself over): the modal dialogs FindCard, CreateQuery, Report, Sort, Print,
// CountOptions, and the modeless Picture (the full-size picture) and EditFields (the palette).
enum class Satellite {
    Count,
    Queries,
    PictureLibrary,
    TableView,
    FindCard,
    CreateQuery,
    Report,
    Sort,
    Print,
    CountOptions,
    Picture,
    EditFields,
};

inline constexpr int kSatelliteKinds = 12;

constexpr bool IsCompanion(Satellite kind) {
    return kind <= Satellite::TableView;
}

constexpr bool IsModal(Satellite kind) {
    return kind >= Satellite::FindCard && kind <= Satellite::CountOptions;
}

// The one factory through which a card window opens its satellite windows and dialogs.
//
// A window kind is available once its window is registered, at start-up (RegisterCardTool);
// until then the card window keeps the menu items and buttons that open it disabled. To
// register a window, one line:
//
//     SatelliteWindows::Register<Satellite::Count, frmCount>();
//
// What the window class offers:
//   - a constructor taking the parent widget (the frame, or the card window when there is no
//     frame); it sets its own window flags (Qt::Tool for a companion) and places itself;
//   - modal kinds derive from QDialog and are shown with exec();
//   - SetFormOwner(T*): called before each showing with the card window, T frmRecordia or a
//     class it derives from (CountOwner, ...), or with what the function given to Register
//     makes of the card window (an adapter it offers).
//     PictureLibrary takes SetOwner(T*) instead, once, when it is made; Picture and
//     EditFields take none from the factory (the card window hands over the picture, and the
//     palette's CurrentDatabase, itself);
//   - Report also takes SetExportType(int32_t), set after the owner and before each showing;
//   - optionally SetCaption(const QString&), for a window whose caption is not its title bar
//     (the table view captions its grid); otherwise the caption is the window title;
//   - optionally Show(), for a modeless window that places itself as it shows (it also
//     raises and activates itself); otherwise show(), raise() and activateWindow();
//   - a companion's own close (its close box) hides it and tells its card window
//     (CountWindowClosing, QueriesWindowClosing, PictureLibraryClosing; the table view tells
//     nobody); deleting it is its unload.
// A dialog that starts afresh at each opening is registered with Lifetime::EachShowing, as
//     SatelliteWindows::Register<Satellite::CreateQuery, frmRecordiaQuery>(
//         SatelliteWindows::Lifetime::EachShowing);
// it is made for each showing and goes when it closes.
//
// The card window reaches a window's own members through Window<T>(kind).
class SatelliteWindows {
  public:
    enum class Lifetime { Kept, EachShowing };

    struct Registration {
        std::function<QWidget*(QWidget* parent)> Create;
        // Before each showing (companions and modal dialogs).
        std::function<void(QWidget& window, frmRecordia& owner)> HandOver;
        // Once, right after the window is made.
        std::function<void(QWidget& window, frmRecordia& owner)> Introduce;
        std::function<void(QWidget& window, const QString& caption)> SetCaption;
        std::function<void(QWidget& window, int32_t exportType)> SetExportType;
        // Shows the window modeless; its own when it places itself as it shows.
        std::function<void(QWidget& window)> Show;
        Lifetime Life = Lifetime::Kept;
    };

    // Installs the window of a kind; returns the registration it replaces (tests restore it).
    // An empty registration makes the kind unavailable again.
    static Registration Register(Satellite kind, Registration registration);
    template <Satellite Kind, class Window, class FormOwnerOf = frmRecordia* (*)(frmRecordia&)>
    static void Register(Lifetime life = Lifetime::Kept, FormOwnerOf formOwner = &CardWindowItself);
    static bool IsRegistered(Satellite kind);

    explicit SatelliteWindows(frmRecordia& owner);
    ~SatelliteWindows();
    SatelliteWindows(const SatelliteWindows&) = delete;
    SatelliteWindows& operator=(const SatelliteWindows&) = delete;

    // The window of a kind, made when it does not exist yet; nullptr for a kind not registered.
    QWidget* Window(Satellite kind);
    template <class T>
    T* Window(Satellite kind) {
        return dynamic_cast<T*>(Window(kind));
    }
    // The window of a kind if it exists, without making it.
    QWidget* Existing(Satellite kind) const;
    template <class T>
    T* Existing(Satellite kind) const {
        return dynamic_cast<T*>(Existing(kind));
    }
    bool IsShown(Satellite kind) const;

    // Hands the card window over and shows the dialog modally, owned by the frame; returns its
    // result when it has closed, or nothing shown (QDialog::Rejected) for a kind not registered.
    int ShowModal(Satellite kind, int32_t exportType = 0);
    // Hands the card window over (companions), gives the caption (when not empty), shows the
    // window modeless, owned by the frame, and brings it to the front; nullptr for a kind not
    // registered.
    QWidget* ShowModeless(Satellite kind, const QString& caption = QString());
    // Hides a window without any closing call.
    void Hide(Satellite kind);
    // Unloads a companion (deletes it; it is made again when next used).
    void Unload(Satellite kind);
    // Unloads the four companions in the order the card window closes them: count, picture
    // library, table view, queries.
    void UnloadCompanions();

  private:
    static frmRecordia* CardWindowItself(frmRecordia& owner) { return &owner; }
    QWidget* Parent() const;
    QPointer<QWidget>& Slot(Satellite kind);
    const QPointer<QWidget>& Slot(Satellite kind) const;

    frmRecordia& owner_;
    std::array<QPointer<QWidget>, 4> companions_;
};

template <Satellite Kind, class Window, class FormOwnerOf>
void SatelliteWindows::Register(Lifetime life, FormOwnerOf formOwner) {
    static_assert(std::is_base_of_v<QWidget, Window>, "a satellite is a window");
    static_assert(!IsModal(Kind) || std::is_base_of_v<QDialog, Window>,
                  "a modal satellite is a QDialog");
    Registration registration;
    registration.Create = [](QWidget* parent) -> QWidget* {
        auto* window = new Window(parent);
        // A print dialog goes when it unloads itself (its Cancel), as the program's print
        // dialogs do; it is made again, afresh, for the next showing.
        if constexpr (std::is_base_of_v<PrintDialog, Window>) {
            QObject::connect(window, &PrintDialog::Unloaded, window, &QObject::deleteLater);
        }
        return window;
    };
    registration.Life = life;
    if constexpr (Kind == Satellite::PictureLibrary) {
        registration.Introduce = [formOwner](QWidget& window, frmRecordia& owner) {
            static_cast<Window&>(window).SetOwner(std::invoke(formOwner, owner));
        };
    } else if constexpr (Kind != Satellite::Picture && Kind != Satellite::EditFields) {
        registration.HandOver = [formOwner](QWidget& window, frmRecordia& owner) {
            static_cast<Window&>(window).SetFormOwner(std::invoke(formOwner, owner));
        };
    }
    if constexpr (Kind == Satellite::Report) {
        registration.SetExportType = [](QWidget& window, int32_t exportType) {
            static_cast<Window&>(window).SetExportType(exportType);
        };
    }
    if constexpr (requires(Window & window, const QString& caption) {
                      window.SetCaption(caption);
                  }) {
        registration.SetCaption = [](QWidget& window, const QString& caption) {
            static_cast<Window&>(window).SetCaption(caption);
        };
    }
    Register(Kind, std::move(registration));
}
