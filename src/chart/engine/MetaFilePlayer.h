#pragma once

#include <QRectF>

class MetaFilePicture;
class QPainter;

// Plays a recorded picture onto any painter (a widget, a printer, a QImage): the picture's
// frame is stretched over target, in the painter's coordinates. The painter's own state is
// the same afterwards.
namespace MetaFilePlayer {

void Play(QPainter& painter, const MetaFilePicture& picture, const QRectF& target);

}  // namespace MetaFilePlayer
