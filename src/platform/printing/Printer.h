#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPrinter;

// The program-wide current printer. The installed printers are the system's, in its order,
// followed by one printer that writes a PDF file (it asks for the file's name when a print
// starts). A choice of printer lasts for the whole program and serves every tool.
namespace Printers {

// Device name of the printer that writes a PDF file.
inline constexpr const char* kPdfPrinterName = "PDF File";

// Where the installed printers come from; tests inject their own list.
struct Source {
    std::function<QStringList()> systemPrinters;  // device names, in the system's order
    std::function<QString()> systemDefault;       // device name of the system's default
    bool offerPdfPrinter = true;
};

void SetSource(Source source);
// The system's printers (QPrinterInfo) with the PDF printer after them.
void ResetSource();

// Installed printers' device names, in order (the PDF printer last unless left out).
QStringList DeviceNames();

// The current printer's device name: the system's default at first, else the first printer.
QString CurrentDeviceName();
void SetCurrentDeviceName(const QString& deviceName);

// The file the PDF printer writes. When empty, StartPrinter asks for one with the save box.
void SetPdfOutputFile(const QString& path);

// A printer set up for the current printer, or nullptr when the user cancelled the PDF file's
// name. Errors (no printer at all, a file that cannot be written) raise AppError.
std::unique_ptr<QPrinter> StartPrinter();

}  // namespace Printers
