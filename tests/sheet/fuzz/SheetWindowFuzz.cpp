// Loads arbitrary bytes as a sheet file into a sheet window, as File > Open does: reading, the
// cells, their look and the graphs put into the window, the row heights, the graphs refilled
// from the cells and placed over the grid. Every input must load or be refused with AppError,
// leave links that form no cycle, and save again. One window serves every input: each load
// replaces all it held. No crash, hang or sanitizer report.
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "chart/engine/Geometry.h"
#include "platform/base/AppError.h"
#include "platform/base/Globals.h"
#include "platform/controls/MessageBox.h"
#include "platform/resources/Colours.h"
#include "resources/ResourcePaths.h"
#include "sheet/model/SheetFile.h"
#include "sheet/windows/frmGridora.h"

namespace {

struct Session {
    std::unique_ptr<QApplication> application;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<frmGridora> window;
    QString path;
};

// Kept to the very end: Qt's own state is gone by the time static objects are destroyed.
Session& TheSession() {
    static Session* const session = new Session;
    return *session;
}

}  // namespace

// Font lookup keeps caches of its own that the leak check would take for leaks: they are inside
// a library that Tabulon does not build.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Session& session = TheSession();
    session.application = std::make_unique<QApplication>(*argc, *argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    General::CurrencySymbol = QLocale().currencySymbol();
    // Each input goes through a file: one in memory where the system offers such a folder.
    const QString memory = QStringLiteral("/dev/shm");
    session.folder =
        QFileInfo(memory).isWritable()
            ? std::make_unique<QTemporaryDir>(memory + QStringLiteral("/tabulon-XXXXXX"))
            : std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, session.folder->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, session.folder->path());
    General::RegistryKey = QStringLiteral("Software\\Morvane Soft\\Tabulon");
    Geometry::InitProjections();
    General::LoadColourTable(Resources::kDefaultColours);
    // Messages (graphs left out, a newer version) are answered at once.
    MessageBox::SetResponder([](const MessageBox::Shown&) { return int{MessageBox::kOk}; });
    session.window = std::make_unique<frmGridora>();
    session.window->Form_Load();
    session.path = session.folder->filePath(QStringLiteral("input.tbg"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Session& session = TheSession();
    {
        QFile file(session.path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) __builtin_trap();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    frmGridora& sheet = *session.window;
    try {
        sheet.SetFileName(session.path);
    } catch (const AppError&) {
        return 0;  // refused: the opener closes such a window
    }
    if (sheet.Cells.HasCircularLinks()) __builtin_trap();
    if (sheet.Cells.LastRow() < 1 || sheet.Cells.LastRow() > SheetModel::kRows ||
        sheet.Cells.LastCol() < 1 || sheet.Cells.LastCol() > SheetModel::kCols) {
        __builtin_trap();
    }
    // What the window holds can be written again (only a text too long for the file's 16-bit
    // count refuses, with AppError).
    SheetDocument document;
    sheet.FillDocument(document);
    try {
        SheetFile::Write(document);
    } catch (const AppError&) {
    }
    return 0;
}
