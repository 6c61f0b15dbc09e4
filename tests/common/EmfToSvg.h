#pragma once

#include <QByteArray>
#include <QString>

// Converts an enhanced metafile to SVG with Debian's libemf2svg, a reader independent of
// Tabulon's own writer; empty when it refuses the bytes.
namespace TestSupport {

QString EmfToSvg(QByteArray bytes);

}  // namespace TestSupport
