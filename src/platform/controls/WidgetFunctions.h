#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <cstdint>
#include <vector>

class QAbstractButton;
class QComboBox;
class QFont;
class QKeyEvent;
class QListWidget;
class QObject;
class QWidget;

// Shared helpers that work on widgets.
namespace General {

// Width in pixels of text in font, at the 96-dpi reference of the text-metrics service.
int32_t TextExtentWidth(const QFont& font, const QString& text);
// The widest of the texts' widths (0 for none), as TextExtentWidth measures each; a text
// that repeats is measured once or a few times.
int32_t WidestTextExtent(const QFont& font, const std::vector<QString>& texts);

// A picture made from an icon (the icon is shared, not taken over).
QIcon IconToPicture(const QIcon& icon);

// Resizes window so that its client area gets the given size in pixels.
void SetClientHeight(QWidget* window, int32_t height);
void SetClientWidth(QWidget* window, int32_t width);

// Selects the first entry equal to value (letter case included); no selection when none is.
void SelectListItem(QComboBox* list, const QString& value);
void SelectListItem(QListWidget* list, const QString& value);

// Enables or disables controls. A control disabled is no longer the one its frames and window
// give the keyboard back to: a frame's underlined letter gives the keyboard to the child that
// had it last, and a disabled child cannot take it, so the letter would do nothing.
void EnableControls(const QList<QWidget*>& controls, bool enabled);

// Index of the first checked option button; -1 when none is.
int16_t SelectedOptionIndex(const QList<QAbstractButton*>& options);

// The character code that a key press types, as a box's key handler sees it: Enter 13,
// Backspace 8, Esc 27, or the one character typed (0x20 and above, beyond ASCII too); 0 for a
// key that types no character: Tab and Shift+Tab, which move the keyboard on, the caret and
// Delete keys, keys held with Ctrl, Alt or Meta (shortcuts), and text of more than one
// character.
int32_t TypedKeyAscii(const QKeyEvent& key);

// True for Alt held with a key that types a character, without Ctrl, Meta or AltGr: the form of
// an underlined letter, which on X11 would otherwise type its character.
bool IsAltLetterKey(const QKeyEvent& key);

// Cuts every connection from the window's descendants to the window itself (slots and lambdas
// whose context is the window) and removes the window as their event filter. Every window whose
// handlers answer its children's signals calls it first in its destructor: Qt hides the window,
// moves the focus and takes the children apart only after the window's own destructor has run,
// and a child's signal then (a lost focus, a finished edit, an activated sub-window) would run a
// handler of an object that no longer exists.
void DisconnectChildren(QObject& window);

}  // namespace General
