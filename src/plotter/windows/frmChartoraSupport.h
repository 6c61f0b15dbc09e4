#pragma once

#include <QString>

#include "platform/controls/FlexGrid.h"

class CommonDialog;
class QAction;
class QKeyEvent;
class QMenu;
template <typename T>
class QList;

// Small helpers the plotter window's source files share.
namespace ChartoraSupport {

inline constexpr int kTwips = FlexGrid::kTwipsPerPixel;
inline constexpr int kToolbarHeightPx = 24;        // 360 twips
inline constexpr int kRowNumberColumnTwips = 600;  // room for "40" beside the data
inline constexpr const char* kAppTitle = "Tabulon";
inline constexpr const char* kCaptionPrefix = "Chartora - ";

// Twips to whole pixels of the reference screen (nearest, a half to even).
int Px(double twips);

// The common dialog of the frame, or one of the window's own where there is no frame.
CommonDialog& Dialog();

// The frame's caption (the title of the save question), "Tabulon" without a frame.
QString FrameCaption();

// The character code that a key press types (General::TypedKeyAscii); 0 for a key that types
// none (Tab, Shift+Tab, shortcuts) and for a character beyond Latin-1.
int KeyAsciiOf(const QKeyEvent* event);

// Adds an item without a caption to the menu and to its item list.
QAction* AddItem(QMenu* menu, QList<QAction*>& items);

}  // namespace ChartoraSupport
