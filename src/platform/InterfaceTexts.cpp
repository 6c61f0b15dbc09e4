/*
 * Supplies the interface's texts from a numbered, tab-separated string table and puts them on
 * menus, widgets and toolbars. The table is read on the first lookup and kept for the rest of the
 * run, and every caption here goes through LoadResText. A widget or action can carry its text
 * number in a "Tag" property, which ApplyTagCaptions later turns into a caption through
 * SetCaption.
 */
#include "platform/InterfaceTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVariant>
#include <QWidget>

#include "platform/AppError.h"
#include "resources/ResourcePaths.h"

namespace General {
namespace {

constexpr const char* kTagProperty = "Tag";

// Undoes the table's escapes: \t tab, \n line break, \\ backslash.
QString Unescape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash before any other character, or at the very end, stays as it is. Both
        // characters of an escape are consumed together, so an escaped backslash followed by "n"
        // gives a backslash and an "n", not a line break.
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u't') {
                out += u'\t';
                ++i;
                continue;
            }
            if (next == u'n') {
                out += u'\n';
                ++i;
                continue;
            }
            if (next == u'\\') {
                out += u'\\';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QHash<int32_t, QString> ReadStringTable() {
    QHash<int32_t, QString> table;
    QFile file(QString::fromLatin1(Resources::kStringTable));
    // An unreadable table is not an error here: it stays empty, and every lookup then gives
    // "ERROR".
    if (!file.open(QIODevice::ReadOnly)) return table;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype n = 1; n < lines.size(); ++n) {  // line 0 is the header
        QByteArray line = lines[n];
        if (line.endsWith('\r')) line.chop(1);
        const qsizetype tab = line.indexOf('\t');
        // Skips lines with no tab or with nothing before it. Only the first tab separates, so
        // later ones belong to the text.
        if (tab <= 0) continue;
        bool ok = false;
        const int32_t id = line.left(tab).toInt(&ok);
        // insert() replaces, so the last line with a repeated number wins.
        if (ok) table.insert(id, Unescape(QString::fromUtf8(line.mid(tab + 1))));
    }
    return table;
}

const QHash<int32_t, QString>& StringTable() {
    static const QHash<int32_t, QString> table = ReadStringTable();
    return table;
}

}  // namespace

QString LoadResText(int32_t id) {
    const auto& table = StringTable();
    const auto found = table.constFind(id);
    return found == table.constEnd() ? QStringLiteral("ERROR") : *found;
}

// Numbers follow list position, separators included: with firstId 100 the third item takes text
// 102. Adding or moving an item therefore shifts the texts of those after it.
void LoadMenuCaptions(const QList<QAction*>& items, int32_t firstId) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        SetCaption(items[i], LoadResText(firstId + static_cast<int32_t>(i)));
    }
}

QString Tag(const QObject* object) {
    return object->property(kTagProperty).toString();
}

void SetTag(QObject* object, const QString& tag) {
    object->setProperty(kTagProperty, tag);
}

// The order of the casts matters: menus, buttons, labels and group boxes are QWidgets too, so the
// general case must come last or they would get a window title instead of their visible text. An
// object of any other kind is left unchanged.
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
    // Searches all levels below root but not root itself, whose own tag is not applied.
    QList<QObject*> objects = root->findChildren<QObject*>();
    for (QObject* object : objects) {
        const QString tag = Tag(object);
        if (tag.isEmpty()) continue;
        bool ok = false;
        const int id = tag.toInt(&ok);
        // Objects captioned before the bad tag keep their new texts, as nothing is undone.
        if (!ok) throw AppError(RuntimeError::kTypeMismatch, QStringLiteral("Type mismatch"));
        SetCaption(object, LoadResText(id));
    }
}

void SetToolbarTooltips(QToolBar* toolbar, int32_t baseId) {
    const QList<QAction*> actions = toolbar->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (action->isSeparator()) continue;
        // Separators get no tip but still use up a number: with baseId 200 and a separator in
        // second place, the first action takes 201 and the third 203.
        const QString tip = LoadResText(baseId + static_cast<int32_t>(i) + 1);
        // With an empty tip QAction falls back to its own text, so a missing number does not show
        // "ERROR".
        action->setToolTip(tip == QStringLiteral("ERROR") ? QString() : tip);
    }
}

}  // namespace General
