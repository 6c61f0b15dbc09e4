#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "cards/CardFile.h"
#include "cards/KeywordDictionary.h"
#include "cards/StoredPicture.h"
#include "platform/Printer.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"

// Helpers of the report, export and printing tests.

// Adds a keyword to the file's dictionary, with a key picture when a picture file is named;
// returns its KeyID for the cards' keyword slots.
inline int32_t AddKeyword(CardFile& file, const QString& text, const QString& picture = {}) {
    auto table = file.OpenKeywordTable();
    const int32_t id = KeywordDictionary(*table).Add(text);
    if (!picture.isEmpty()) {
        table->Edit();  // the dictionary stands on the keyword it added
        StoredPicture::Write(*table, table->FieldIndex(QStringLiteral("KeyPicture")), picture);
        table->Update();
    }
    return id;
}

inline void SetFieldLabel(CardFile& file, const QString& field, const QString& label) {
    CardFile::SetProperty(file.MainTableDef().FieldByName(field).FieldProperties(),
                          QStringLiteral("FieldLabel"), label);
}

// A picture file of one colour.
inline QString WritePicture(const QString& path, const QColor& colour, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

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
