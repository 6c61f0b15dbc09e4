// The interface texts put on widgets, menus and toolbar buttons (declared in InterfaceTexts.h).
// Kept apart from the texts themselves, so that a program that only reads texts (the chart
// engine on its own) does not load the widget library.
#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

#include "platform/base/AppError.h"
#include "platform/resources/InterfaceTexts.h"

namespace General {

void LoadMenuCaptions(const QList<QAction*>& items, int32_t firstId) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        SetCaption(items[i], LoadResText(firstId + static_cast<int32_t>(i)));
    }
}

void SetCaption(QObject* object, const QString& caption) {
    if (auto* action = qobject_cast<QAction*>(object)) {
        // A separator keeps no text: some styles draw a separator's text in the menu.
        const bool separator = caption == QStringLiteral("-");
        action->setSeparator(separator);
        action->setText(separator ? QString() : caption);
    } else if (auto* menu = qobject_cast<QMenu*>(object)) {
        menu->setTitle(caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
        button->setText(caption);
    } else if (auto* label = qobject_cast<QLabel*>(object)) {
        label->setText(caption);
    } else if (auto* group = qobject_cast<QGroupBox*>(object)) {
        group->setTitle(caption);
    } else if (auto* widget = qobject_cast<QWidget*>(object)) {
        widget->setWindowTitle(caption);
    }
}

void ApplyTagCaptions(QWidget* root) {
    QList<QObject*> objects = root->findChildren<QObject*>();
    for (QObject* object : objects) {
        const QString tag = Tag(object);
        if (tag.isEmpty()) continue;
        bool ok = false;
        const int id = tag.toInt(&ok);
        if (!ok) throw AppError(RuntimeError::kTypeMismatch, QStringLiteral("Type mismatch"));
        SetCaption(object, LoadResText(id));
    }
}

void SetToolbarTooltips(QToolBar* toolbar, int32_t baseId) {
    const QList<QAction*> actions = toolbar->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (action->isSeparator()) continue;
        const QString tip = LoadResText(baseId + static_cast<int32_t>(i) + 1);
        action->setToolTip(tip == QStringLiteral("ERROR") ? QString() : tip);
    }
}

}  // namespace General
