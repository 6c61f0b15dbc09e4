#include "resources/ResourcePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

// The installed data folder relative to the program's folder; the build gives it from the
// install layout, and a program built without it (the fuzz targets) takes the usual one.
#ifndef TABULON_DATA_FROM_PROGRAM
#define TABULON_DATA_FROM_PROGRAM "../share/tabulon"
#endif

namespace {

const QString kColoursFile = QStringLiteral("Colours.ini");

bool HoldsColours(const QString& folder) {
    return QFileInfo(QDir(folder).filePath(kColoursFile)).isFile();
}

}  // namespace

QString Resources::DataFolder(const QString& programFolder) {
    if (HoldsColours(programFolder)) {
        return programFolder;
    }
    const QString installed =
        QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(TABULON_DATA_FROM_PROGRAM)));
    if (HoldsColours(installed)) {
        return installed;
    }
    const QString found = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                 QStringLiteral("tabulon/") + kColoursFile);
    return found.isEmpty() ? programFolder : QFileInfo(found).absolutePath();
}

void Resources::EnsureResources() {
    // qt_add_resources links the resource object into every user of the library; this function
    // exists so that the library always has one translation unit to anchor it.
}
