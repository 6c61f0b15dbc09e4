#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVariant>
#include <cstdint>

// The fixed plan of the card window, in twips (1440 to the inch), and its three views: the
// picture view (2), the card view (3) and the find view (4).
namespace CardLayout {

struct View {
    int32_t Code;
    QSize Client;               // the fixed client size; empty for the find view (stored size)
    const char* CaptionPrefix;  // "Optora - ", "Recordia - ", "Seekora - "
    int MenuItem;               // the View menu item that carries the check mark
};

// A code other than 2, 3 or 4 gives the card view.
const View& ViewFor(int32_t code);

// The find view's client size from the stored "FormWidth" and "FormHeight": a missing, zero
// or negative value falls back to 8190 x 6600; the result is at most the room given.
QSize FindViewClient(const QVariant& width, const QVariant& height, const QSize& room);
// A client size as the card file stores it: a 16-bit whole number of twips.
qint16 StoredSize(int twips);

inline constexpr int kToolbarHeight = 360;
inline constexpr QRect kCardNameLabel{120, 900, 735, 255};
inline constexpr QRect kCardName{960, 840, 2895, 375};
inline constexpr QRect kRecordNoLabel{4080, 900, 735, 255};
inline constexpr QRect kRecordNo{4920, 840, 615, 375};
inline constexpr QRect kNoOfRecords{5640, 900, 615, 255};
inline constexpr QRect kFreeText{120, 1440, 5175, 2055};
inline constexpr QRect kPicture{5400, 1440, 2415, 2055};
inline constexpr QPoint kKeyPicturesLabel{240, 3840};
inline constexpr QPoint kKeywordsLabel{240, 3840};
inline constexpr QSize kSideLabel{1215, 255};
inline constexpr QSize kKeywordBox{1935, 375};
inline constexpr QSize kKeyPictureLabel{2055, 255};
inline constexpr int kKeyPictureSide = 615;
inline constexpr QSize kKeyPictureBox{1335, 615};

// The user-field templates (element 0 of each control array).
inline constexpr QSize kTextField{4935, 375};
inline constexpr QSize kDateField{4935, 375};
inline constexpr QSize kCheckField{4935, 255};
inline constexpr QSize kListField{4935, 360};
inline constexpr QSize kLinkButton{570, 570};
inline constexpr QSize kFieldLabel{2655, 255};

// Slot k (0 to 5) of the keyword boxes, the key-picture labels and the key pictures' centres.
QPoint KeywordBoxPos(int k);
QPoint KeyPictureLabelPos(int k);
QPoint KeyPictureCentre(int k);

// Where a picture of that natural size (twips) shows: fitted into the card picture's box, or
// into key-picture slot k's box, around the box's centre and never enlarged.
QRect CardPicturePlace(const QSize& natural);
QRect KeyPicturePlace(int k, const QSize& natural);

}  // namespace CardLayout
