#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Links handed to the desktop: web and mail addresses open in the browser or the mail
// program, documents and folders in the program the desktop associates with them. Nothing is
// ever started as a program: program files are refused before the desktop sees them.
namespace DesktopLinks {

// True for an address the desktop may open: http or https with a host, mailto with an address.
bool IsWebAddress(const QString& address);

// The address as a URL to open: an address without a scheme ("www.example.org/maps") is
// taken as http; the URL is invalid when the result is no web address (another scheme such as
// file: or javascript:, or no host).
QUrl WebAddressUrl(const QString& address);

enum class FileCheck {
    Openable,  // an existing document or folder
    Missing,   // nothing of that name exists (also an empty path)
    Program,   // a program, a script the desktop would run, or a launcher: never opened
};

// Whether a linked path may be opened.
FileCheck CheckLinkedFile(const QString& path);

// Hands url to the desktop (or to the opener a test installed); false when it was refused.
bool Open(const QUrl& url);

// Tests replace the desktop with a function; an empty function restores the desktop. Returns
// the opener installed before.
using Opener = std::function<bool(const QUrl&)>;
Opener SetOpener(Opener opener);

}  // namespace DesktopLinks
