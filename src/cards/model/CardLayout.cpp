/*
 * Works out sizes and positions for the card window from a view code, a slot number or a picture's
 * natural size. The functions keep no state and build on the constants of the header; the picture
 * places are left to General::FitPictureRect, given a box and its centre.
 */
#include "cards/model/CardLayout.h"

#include <algorithm>
#include <limits>

#include "platform/text/SharedFunctions.h"

namespace CardLayout {
namespace {

constexpr View kViews[] = {
    {2, QSize(8190, 6105), "Optora - ", 0},
    {3, QSize(8190, 4680), "Recordia - ", 1},
    {4, QSize(), "Seekora - ", 2},
};

// An empty or unreadable value, or one below 1, gives the fallback; a fraction is cut off, so
// 8190.7 becomes 8190.
int StoredOrDefault(const QVariant& value, int fallback) {
    bool ok = false;
    const double twips = value.toDouble(&ok);
    return ok && twips >= 1 ? static_cast<int>(twips) : fallback;
}

}  // namespace

const View& ViewFor(int32_t code) {
    for (const View& view : kViews) {
        if (view.Code == code) return view;
    }
    // Index 1 must stay the entry with code 3, the card view.
    return kViews[1];
}

QSize FindViewClient(const QVariant& width, const QVariant& height, const QSize& room) {
    // The room counts as at least 1, so neither side of the result can be zero or negative.
    return {std::min(StoredOrDefault(width, 8190), std::max(1, room.width())),
            std::min(StoredOrDefault(height, 6600), std::max(1, room.height()))};
}

qint16 StoredSize(int twips) {
    // Clamped before the cast: 40000 is stored as 32767 and does not wrap to a negative number.
    return static_cast<qint16>(std::clamp(twips, 0, int{std::numeric_limits<qint16>::max()}));
}

QPoint KeywordBoxPos(int k) {
    // Three slots to a row: k = 4 is the second column of the second row, at (3840, 4200).
    return {1800 + 2040 * (k % 3), k < 3 ? 3720 : 4200};
}

QPoint KeyPictureLabelPos(int k) {
    return {1200 + 2280 * (k % 3), k < 3 ? 4440 : 5640};
}

QPoint KeyPictureCentre(int k) {
    // Centred over the slot's label: 1200 plus half of its width of 2055 is 2227.5, rounded to
    // 2228.
    return {2228 + 2280 * (k % 3), k < 3 ? 4028 : 5228};
}

QRect CardPicturePlace(const QSize& natural) {
    // The box's centre in whole twips (6607.5, 2467.5, a half to even).
    const QPoint centre(General::NearestInt(kPicture.x() + kPicture.width() / 2.0),
                        General::NearestInt(kPicture.y() + kPicture.height() / 2.0));
    return General::FitPictureRect(natural.width(), natural.height(), kPicture.width(),
                                   kPicture.height(), centre.x(), centre.y());
}

QRect KeyPicturePlace(int k, const QSize& natural) {
    const QPoint centre = KeyPictureCentre(k);
    return General::FitPictureRect(natural.width(), natural.height(), kKeyPictureBox.width(),
                                   kKeyPictureBox.height(), centre.x(), centre.y());
}

}  // namespace CardLayout
