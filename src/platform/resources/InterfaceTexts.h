#pragma once

#include <QList>
#include <QString>
#include <cstdint>

class QAction;
class QObject;
class QToolBar;
class QWidget;

// Interface texts by numeric id, from the string table compiled into the program.
namespace General {

// The text of id; "ERROR" when the table holds no text for it.
QString LoadResText(int32_t id);

// Item i of items gets the text of firstId + i; a "-" text turns the item into a separator.
void LoadMenuCaptions(const QList<QAction*>& items, int32_t firstId);

// The Tag of a window or control: the string-table id (or, for tool windows, the slot number)
// it carries, kept as a dynamic property so any widget can hold one.
QString Tag(const QObject* object);
void SetTag(QObject* object, const QString& tag);

// Gives a new control the string-table id of its caption and returns it, for building forms.
template <typename Control>
Control* Tagged(Control* control, int32_t id) {
    SetTag(control, QString::number(id));
    return control;
}

// Gives the caption of every control under root whose Tag holds a number the text of that id
// (labels, buttons, group boxes, actions). A Tag that is not a number raises AppError 13.
void ApplyTagCaptions(QWidget* root);

// Sets the caption of one control or window as the forms runtime's Caption does.
void SetCaption(QObject* object, const QString& caption);

// Toolbar button i, counted from 1 over the toolbar's actions (separators included), gets the
// tooltip of baseId + i; separator positions get none.
void SetToolbarTooltips(QToolBar* toolbar, int32_t baseId);

}  // namespace General
