#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/printing/Printer.h"

// Printing in tests: to a PDF file, read back with poppler's tools.

// Prints to a PDF file, with no system printer, while it lives.
class ScopedPdfPrinter {
  public:
    explicit ScopedPdfPrinter(const QString& path) {
        Printers::SetSource({[] { return QStringList(); }, [] { return QString(); }, true});
        Printers::SetPdfOutputFile(path);
    }
    ~ScopedPdfPrinter() {
        Printers::SetPdfOutputFile(QString());
        Printers::ResetSource();
    }
    ScopedPdfPrinter(const ScopedPdfPrinter&) = delete;
    ScopedPdfPrinter& operator=(const ScopedPdfPrinter&) = delete;
};

// What poppler's tools read in a PDF: its number of pages, and the text of one page (from 1).
inline QString RunPoppler(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PdfPages(const QString& pdf) {
    for (const QString& line : RunPoppler(QStringLiteral("pdfinfo"), {pdf}).split('\n')) {
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    }
    return -1;
}

inline QString PdfPageText(const QString& pdf, int page) {
    const QString number = QString::number(page);
    return RunPoppler(QStringLiteral("pdftotext"),
                      {QStringLiteral("-f"), number, QStringLiteral("-l"), number,
                       QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Page n of a PDF (from 1) as a picture at the given dots an inch, through pdftoppm; the file
// goes beside the PDF. A null picture when poppler cannot read the page.
inline QImage PdfPageImage(const QString& pdf, int page, int dotsPerInch = 36) {
    const QString number = QString::number(page);
    const QString stem = pdf + QStringLiteral("-page") + number;
    RunPoppler(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), QStringLiteral("-f"), number, QStringLiteral("-l"),
                number, pdf, stem});
    return QImage(stem + QStringLiteral(".png"));
}
