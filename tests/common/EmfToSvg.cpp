/*
 * Hands the metafile's bytes to libemf2svg in memory and returns the SVG it makes as a QString.
 */
#include "common/EmfToSvg.h"

#include <emf2svg.h>

#include <cstdlib>

namespace TestSupport {

QString EmfToSvg(QByteArray bytes) {
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("svg");
    options.svgDelimiter = true;
    char* svg = nullptr;
    size_t length = 0;
    const int ok =
        emf2svg(bytes.data(), static_cast<size_t>(bytes.size()), &svg, &length, &options);
    QString text = ok && svg ? QString::fromUtf8(svg, static_cast<qsizetype>(length)) : QString();
    // The library allocates this buffer with malloc; text already has its own copy.
    std::free(svg);
    return text;
}

}  // namespace TestSupport
