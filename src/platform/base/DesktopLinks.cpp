#include "platform/base/DesktopLinks.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>

namespace DesktopLinks {
namespace {

Opener& CurrentOpener() {
    static Opener opener;
    return opener;
}

// Types the desktop would run rather than show: machine code, libraries, shell scripts and
// the launchers of the two desktops a card file may come from.
constexpr const char* kProgramTypes[] = {
    "application/x-executable",
    "application/x-pie-executable",
    "application/x-sharedlib",
    "application/x-shellscript",
    "application/x-desktop",
    "application/x-ms-dos-executable",
    "application/x-msdownload",
    "application/x-msi",
    "application/vnd.microsoft.portable-executable",
    "application/x-ms-shortcut",
    "application/x-java-archive",
    "application/x-appimage",
};

// The same by name, for files the type database does not recognise by their content.
constexpr const char* kProgramSuffixes[] = {"desktop", "exe", "com", "bat",     "cmd",
                                            "msi",     "scr", "pif", "lnk",     "vbs",
                                            "jar",     "sh",  "run", "appimage"};

bool IsProgram(const QFileInfo& file) {
    if (file.isExecutable()) return true;
    const QString suffix = file.suffix().toLower();
    for (const char* program : kProgramSuffixes) {
        if (suffix == QLatin1String(program)) return true;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    for (const char* program : kProgramTypes) {
        if (type.inherits(QLatin1String(program))) return true;
    }
    return false;
}

bool IsWebUrl(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

}  // namespace

bool IsWebAddress(const QString& address) {
    return IsWebUrl(QUrl(address.trimmed(), QUrl::StrictMode));
}

// Typed addresses are read tolerantly: a blank in them is taken as "%20".
QUrl WebAddressUrl(const QString& address) {
    QString text = address.trimmed();
    if (QUrl(text).scheme().isEmpty()) text.prepend(QLatin1String("http://"));
    const QUrl url(text, QUrl::TolerantMode);
    return IsWebUrl(url) ? url : QUrl();
}

FileCheck CheckLinkedFile(const QString& path) {
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists()) return FileCheck::Missing;
    if (file.isDir()) return FileCheck::Openable;
    return IsProgram(file) ? FileCheck::Program : FileCheck::Openable;
}

bool Open(const QUrl& url) {
    if (const Opener& opener = CurrentOpener()) return opener(url);
    return QDesktopServices::openUrl(url);
}

Opener SetOpener(Opener opener) {
    Opener previous = std::move(CurrentOpener());
    CurrentOpener() = std::move(opener);
    return previous;
}

}  // namespace DesktopLinks
