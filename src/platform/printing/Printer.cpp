/*
 * Keeps the program's one choice of printer and turns it into a QPrinter. The choice, the source
 * of printer names and the PDF path sit in a single state object that the public functions share.
 * StartPrinter takes its name from CurrentDeviceName, which settles on a default when no name is
 * set yet, and then sets the printer up either for PDF output or for a system device.
 */
#include "platform/printing/Printer.h"

#include <QPrinter>
#include <QPrinterInfo>

#include "platform/base/AppError.h"
#include "platform/controls/CommonDialog.h"

namespace Printers {
namespace {

struct State {
    Source source;
    // Empty until a name is set or a default has been worked out.
    QString current;
    QString pdfOutputFile;
};

Source SystemSource() {
    Source source;
    source.systemPrinters = [] { return QPrinterInfo::availablePrinterNames(); };
    source.systemDefault = [] { return QPrinterInfo::defaultPrinterName(); };
    return source;
}

State& TheState() {
    static State state{SystemSource(), {}, {}};
    return state;
}

QString DefaultDeviceName() {
    const State& state = TheState();
    const QString systemDefault =
        state.source.systemDefault ? state.source.systemDefault() : QString();
    if (!systemDefault.isEmpty()) return systemDefault;
    const QStringList names = DeviceNames();
    return names.isEmpty() ? QString() : names.front();
}

}  // namespace

void SetSource(Source source) {
    TheState().source = std::move(source);
    // Forgets the old choice, so that the next CurrentDeviceName picks a default from the new
    // source; the PDF path stays as it was.
    TheState().current.clear();
}

void ResetSource() {
    SetSource(SystemSource());
}

QStringList DeviceNames() {
    const State& state = TheState();
    QStringList names = state.source.systemPrinters ? state.source.systemPrinters() : QStringList();
    if (state.source.offerPdfPrinter) names << QString::fromLatin1(kPdfPrinterName);
    return names;
}

QString CurrentDeviceName() {
    State& state = TheState();
    // With no printers the name stays empty, so a later call looks again.
    if (state.current.isEmpty()) state.current = DefaultDeviceName();
    return state.current;
}

void SetCurrentDeviceName(const QString& deviceName) {
    // The name is not checked against DeviceNames; an empty one brings the default back.
    TheState().current = deviceName;
}

void SetPdfOutputFile(const QString& path) {
    TheState().pdfOutputFile = path;
}

std::unique_ptr<QPrinter> StartPrinter() {
    const QString name = CurrentDeviceName();
    if (name.isEmpty()) throw AppError(482, QStringLiteral("There is no printer to print on."));
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (name == QLatin1String(kPdfPrinterName)) {
        QString file = TheState().pdfOutputFile;
        if (file.isEmpty()) {
            CommonDialog dialog;
            dialog.DialogTitle = QStringLiteral("Print to PDF File");
            dialog.Filter = QStringLiteral("PDF Files|*.pdf");
            dialog.DefaultExt = QStringLiteral("pdf");
            dialog.Flags = CommonDialog::kOverwritePrompt;
            if (!dialog.ShowSave(nullptr)) return nullptr;
            // The path is not stored in the state, so the next PDF print asks again.
            file = dialog.FileName;
        }
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
    } else {
        printer->setPrinterName(name);
    }
    return printer;
}

}  // namespace Printers
