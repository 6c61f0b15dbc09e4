/*
 * Converts between a toolbar's visible actions and a text of their numbers, and keeps that text in
 * the application's settings. A double-click runs the dialog, applies its text to the toolbar and
 * then calls the owner's callback; storing the layout is a separate call. Saving builds a full
 * copy of the settings, checks it by reading it back, and only then replaces the real file. Hidden
 * actions stay on the toolbar, so a later layout can show them again.
 */
#include "platform/controls/ToolbarLayout.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QToolBar>
#include <utility>

#include "platform/base/AppError.h"
#include "platform/base/FileSaving.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/ToolbarCustomizeDialog.h"

namespace {

// Both names together select the settings file, and saving and restoring must use the same pair,
// or saved layouts are not found.
const QString kOrganisation = QStringLiteral("Morvane Soft");
const QString kApplication = QStringLiteral("Tabulon");

// Opens the customising dialog on a double-click on its toolbar.
class CustomizeOnDoubleClick : public QObject {
  public:
    CustomizeOnDoubleClick(QToolBar* toolbar, std::function<void()> changed)
        : QObject(toolbar), toolbar_(toolbar), changed_(std::move(changed)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == toolbar_ && event->type() == QEvent::MouseButtonDblClick) {
            ToolbarCustomizeDialog dialog(toolbar_, toolbar_->window());
            const QString before = ToolbarLayout::Describe(toolbar_);
            // Both texts list only shown buttons, so moving an unticked row counts as no change
            // and the callback does not run.
            if (dialog.exec() == QDialog::Accepted && dialog.Layout() != before &&
                ToolbarLayout::Apply(toolbar_, dialog.Layout()) && changed_) {
                RunGuarded(toolbar_->window(), changed_);
            }
            return true;
        }
        return false;
    }

  private:
    QToolBar* toolbar_;
    std::function<void()> changed_;
};

}  // namespace

namespace ToolbarLayout {

QString Describe(const QToolBar* toolbar) {
    QStringList shown;
    for (const QAction* action : toolbar->actions()) {
        if (action->isVisible()) shown.append(QString::number(action->data().toInt()));
    }
    return shown.join(QLatin1Char(','));
}

// The whole text is checked before the toolbar is touched, so a refusal leaves it as it was. With
// actions 1,2,3,4 the layout "3,1" gives the order 3,1,2,4, with 2 and 4 hidden. An empty text is
// valid and hides every action.
bool Apply(QToolBar* toolbar, const QString& layout) {
    const QList<QAction*> actions = toolbar->actions();
    QList<QAction*> shown;
    for (const QString& item : layout.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool number = false;
        const int button = item.trimmed().toInt(&number);
        if (!number) return false;
        QAction* found = nullptr;
        for (QAction* action : actions) {
            if (action->data().toInt() == button) found = action;
        }
        if (found == nullptr || shown.contains(found)) return false;
        shown.append(found);
    }
    for (QAction* action : actions) toolbar->removeAction(action);
    for (QAction* action : shown) {
        toolbar->addAction(action);
        action->setVisible(true);
    }
    for (QAction* action : actions) {
        if (shown.contains(action)) continue;
        toolbar->addAction(action);
        action->setVisible(false);
    }
    return true;
}

// QSettings writes its text into a private folder, where it must read back with every key
// and the new layout; the settings file is then replaced through the shared saver, as QSettings
// alone can report a full disk's empty file as saved.
void Save(const QToolBar* toolbar, const QString& key) {
    QSettings settings(kOrganisation, kApplication);
    // Without this, allKeys() would also list organisation-wide and system-wide settings, and they
    // would be copied into the user's own file.
    settings.setFallbacksEnabled(false);
    const QString layout = Describe(toolbar);
    const QTemporaryDir scratch;
    const QString draftPath = scratch.filePath(QStringLiteral("settings.conf"));
    const QStringList stored = settings.allKeys();
    // The number of keys the draft must hold: with 5 stored, 6 when key is new and 5 when it
    // replaces an earlier layout.
    const qsizetype keys = stored.size() + (stored.contains(key) ? 0 : 1);
    {
        // The inner block ends the draft's life before the file is read back, as its destructor
        // writes out what is still pending. All stored keys are copied because the draft replaces
        // the entire file.
        QSettings draft(draftPath, QSettings::IniFormat);
        for (const QString& name : stored) draft.setValue(name, settings.value(name));
        draft.setValue(key, layout);
    }
    const QSettings written(draftPath, QSettings::IniFormat);
    QFile draftFile(draftPath);
    if (!scratch.isValid() || written.status() != QSettings::NoError ||
        written.allKeys().size() != keys || written.value(key).toString() != layout ||
        !draftFile.open(QIODevice::ReadOnly)) {
        throw AppError(RuntimeError::kPathFileAccess,
                       QStringLiteral("The settings could not be written to %1.")
                           .arg(QDir::toNativeSeparators(settings.fileName())));
    }
    const QString target = settings.fileName();
    QDir().mkpath(QFileInfo(target).absolutePath());
    General::SaveFileBytes(target, draftFile.readAll());
    // Every QSettings of the process shares the file's contents; they are read anew.
    settings.sync();
}

void Restore(QToolBar* toolbar, const QString& key) {
    const QSettings settings(kOrganisation, kApplication);
    // A stored layout that no longer fits the toolbar is refused by Apply and leaves the buttons
    // as they are.
    if (settings.contains(key)) Apply(toolbar, settings.value(key).toString());
}

void EnableCustomizing(QToolBar* toolbar, std::function<void()> changed) {
    // The toolbar is the filter's parent and deletes it, so the filter never outlives the toolbar
    // it points to.
    toolbar->installEventFilter(new CustomizeOnDoubleClick(toolbar, std::move(changed)));
}

}  // namespace ToolbarLayout
