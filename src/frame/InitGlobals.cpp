/*
 * Puts the program-wide state at its start-up values. The version without arguments works out the
 * two folders and passes them to the other, which does the filling. The temporary folder is held
 * in a function-local static, so it outlives the call that made it.
 */
#include "frame/InitGlobals.h"

#include <QCoreApplication>
#include <QLocale>
#include <memory>

#include "chart/engine/Geometry.h"
#include "frame/Documents.h"
#include "frame/GridHookTable.h"
#include "frame/TempFolder.h"
#include "platform/base/Globals.h"
#include "platform/resources/Colours.h"
#include "resources/ResourcePaths.h"

namespace General {
namespace {

// Owns the private temporary folder from start-up until the program ends.
std::unique_ptr<TempFolder>& ProgramTempFolder() {
    static std::unique_ptr<TempFolder> folder;
    return folder;
}

}  // namespace

QString LocaleCurrencySymbol() {
    return QLocale().currencySymbol(QLocale::CurrencySymbol);
}

void InitGlobals() {
    InitGlobals(Resources::DataFolder(QCoreApplication::applicationDirPath()),
                TempFolder::BaseFolder());
}

void InitGlobals(const QString& dataFolder, const QString& tempBase) {
    RegistryKey = QStringLiteral("Software\\Morvane Soft\\Tabulon");
    LoadColourTable(dataFolder + QStringLiteral("/Colours.ini"));
    Palette = DefaultPalette();
    ResetDocuments();
    GridHooks.assign(1, GridHook{});

    auto& folder = ProgramTempFolder();
    // Destroys the folder of an earlier call before the next one is made.
    folder.reset();
    folder = std::make_unique<TempFolder>(tempBase);
    TempPath = folder->Path();
    // Without a folder the name stays empty; joining it anyway would give a file in the root
    // directory.
    TempPictureFile = TempPath.isEmpty() ? QString() : TempPath + QStringLiteral("/TBNPicture.tmp");

    CurrencySymbol = LocaleCurrencySymbol();
    Geometry::InitProjections();
}

}  // namespace General
