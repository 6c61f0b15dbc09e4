/*
 * Converts a recording's frame from hundredths of a millimetre back to drawing units, using the
 * figures of its reference device.
 */
#include "chart/engine/MetaFilePicture.h"

#include <cmath>

MetaFilePicture::MetaFilePicture(const RectL& frame, const RectL& bounds, DisplayList list,
                                 const ReferenceDevice& device)
    : frame_(frame), bounds_(bounds), list_(std::move(list)), device_(device) {}

QRectF MetaFilePicture::FrameInUnits() const {
    // Hundredths of a millimetre in one device pixel: 320 mm over 1280 pixels gives 25, so a frame
    // edge at 1000 becomes 40.
    const double perUnitX = device_.HorzSizeMm * 100.0 / device_.HorzRes;
    const double perUnitY = device_.VertSizeMm * 100.0 / device_.VertRes;
    return QRectF(QPointF(frame_.Left / perUnitX, frame_.Top / perUnitY),
                  QPointF(frame_.Right / perUnitX, frame_.Bottom / perUnitY));
}

int32_t MetaFilePicture::Width() const {
    return static_cast<int32_t>(std::lround(FrameInUnits().width()));
}

int32_t MetaFilePicture::Height() const {
    return static_cast<int32_t>(std::lround(FrameInUnits().height()));
}
