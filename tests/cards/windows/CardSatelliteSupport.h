#pragma once

#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <vector>

#include "cards/windows/SatelliteWindows.h"
#include "cards/windows/frmRecordia.h"
#include "frame/frmMDI.h"

// Satellite windows as the card tool's windows are built: each notes what the factory and the
// card window did to it, so that a test can check the order of things.
namespace TestSatellites {

// What happened to the satellites, in order ("made Count", "owner Count a", ...).
inline std::vector<QString>& Log() {
    static std::vector<QString> log;
    return log;
}

inline QString NameOf(Satellite kind) {
    static const char* const names[] = {"Count",    "Queries",      "PictureLibrary", "TableView",
                                        "FindCard", "CreateQuery",  "Report",         "Sort",
                                        "Print",    "CountOptions", "Picture",        "EditFields"};
    return QLatin1String(names[static_cast<int>(kind)]);
}

// A companion: a tool window that hides on its own close and tells its card window.
template <Satellite Kind>
class Companion : public QWidget {
  public:
    explicit Companion(QWidget* parent) : QWidget(parent) {
        setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        resize(200, 150);
        Log().push_back(QStringLiteral("made ") + NameOf(Kind));
    }
    ~Companion() override { Log().push_back(QStringLiteral("unloaded ") + NameOf(Kind)); }

    void SetFormOwner(frmRecordia* owner) {
        owner_ = owner;
        Log().push_back(QStringLiteral("owner %1 %2").arg(NameOf(Kind), owner->CardFileTitle()));
    }
    // The picture library takes its owner once, when it is made.
    void SetOwner(frmRecordia* owner) {
        owner_ = owner;
        Log().push_back(QStringLiteral("owner %1 %2").arg(NameOf(Kind), owner->CardFileTitle()));
    }
    frmRecordia* Owner() const { return owner_; }

  protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        hide();
        if (owner_ == nullptr) return;
        if constexpr (Kind == Satellite::Count) owner_->CountWindowClosing();
        if constexpr (Kind == Satellite::Queries) owner_->QueriesWindowClosing();
        if constexpr (Kind == Satellite::PictureLibrary) owner_->PictureLibraryClosing();
    }

  private:
    frmRecordia* owner_ = nullptr;
};

// The table view: its caption is its grid's.
class TableView : public Companion<Satellite::TableView> {
  public:
    using Companion::Companion;
    void SetCaption(const QString& caption) { GridCaption = caption; }
    QString GridCaption;
};

// A shared modal dialog that closes itself as soon as it is shown, noting who it served.
class Dialog : public QDialog {
  public:
    explicit Dialog(QWidget* parent) : QDialog(parent) {
        Log().push_back(QStringLiteral("made dialog"));
    }
    ~Dialog() override { Log().push_back(QStringLiteral("unloaded dialog")); }

    void SetFormOwner(frmRecordia* owner) {
        owner_ = owner;
        Log().push_back(QStringLiteral("owner dialog ") + owner->CardFileTitle());
    }
    void SetExportType(int32_t type) { Log().push_back(QStringLiteral("type %1").arg(type)); }
    frmRecordia* Owner() const { return owner_; }

  protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        Log().push_back(QStringLiteral("shown dialog %1 modal %2 owned by the frame %3")
                            .arg(owner_ != nullptr ? owner_->CardFileTitle() : QStringLiteral("-"))
                            .arg(isModal())
                            .arg(parentWidget() == MDIForm()));
        QTimer::singleShot(0, this, &QDialog::accept);
    }

  private:
    frmRecordia* owner_ = nullptr;
};

// Registers a window for a kind while it lives; the registration before it comes back after.
class Scoped {
  public:
    template <Satellite Kind, class Window>
    static Scoped Register() {
        Scoped scoped(Kind);
        SatelliteWindows::Register<Kind, Window>();
        return scoped;
    }
    // No window for the kind while it lives.
    static Scoped Unregister(Satellite kind) { return Scoped(kind); }
    Scoped(Scoped&& other) noexcept : kind_(other.kind_), previous_(std::move(other.previous_)) {
        other.active_ = false;
    }
    ~Scoped() {
        if (active_) SatelliteWindows::Register(kind_, std::move(previous_));
    }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;
    Scoped& operator=(Scoped&&) = delete;

  private:
    explicit Scoped(Satellite kind)
        : kind_(kind), previous_(SatelliteWindows::Register(kind, {})) {}

    Satellite kind_;
    SatelliteWindows::Registration previous_;
    bool active_ = true;
};

}  // namespace TestSatellites

// The widget of a toolbar button, for clicking it.
inline QWidget* ButtonWidget(frmRecordia* window, int index) {
    return window->dbToolbar->widgetForAction(window->Buttons[index]);
}

// Opens a menu of the frame's menu bar by its access key, as a user at the keyboard does; the
// menu is left open for the test to look at or choose from.
inline QMenu* OpenMenu(frmMDI* frame, Qt::Key accessKey) {
    QApplication::setActiveWindow(frame);
    QTest::keyClick(frame, accessKey, Qt::AltModifier);
    QMenu* menu = nullptr;
    if (!QTest::qWaitFor(
            [&] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu != nullptr;
            },
            10000)) {
        return nullptr;
    }
    return menu;
}

// Closes whatever menus are open.
inline void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// Chooses an item of an open menu by its access key and waits until the menus have closed.
inline bool ChooseItem(QMenu* menu, Qt::Key key) {
    QTest::keyClick(menu, key);
    return QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 10000);
}
