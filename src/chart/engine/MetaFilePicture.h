#pragma once

#include <QRectF>
#include <memory>

#include "chart/engine/DisplayList.h"

// A finished recording: immutable, shared by whoever holds it (the MetaFile that recorded it,
// a graph's holders, the clipboard). Frame and bounds are those of the metafile header.
class MetaFilePicture {
  public:
    MetaFilePicture(const RectL& frame, const RectL& bounds, DisplayList list,
                    const ReferenceDevice& device = kReferenceDevice);

    // The frame in hundredths of a millimetre.
    const RectL& Frame() const { return frame_; }
    // The smallest rectangle, in pixels of the reference device, that holds the ink;
    // (0, 0, -1, -1) for an empty picture.
    const RectL& Bounds() const { return bounds_; }
    const ReferenceDevice& Device() const { return device_; }
    const DisplayList& List() const { return list_; }

    // The frame converted back to drawing units (what a player stretches over its target).
    QRectF FrameInUnits() const;
    // The frame's size in whole drawing units.
    int32_t Width() const;
    int32_t Height() const;

    // Hands the display list's storage to a new recording. Only the picture's sole owner may
    // call it; the picture is empty afterwards.
    DisplayList TakeList() { return std::move(list_); }

  private:
    RectL frame_;
    RectL bounds_;
    DisplayList list_;
    ReferenceDevice device_;
};

// What MetaFile::hMF hands out; empty when no picture is held.
using MetaFileHandle = std::shared_ptr<const MetaFilePicture>;
