#include "platform/controls/CommonDialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>

namespace {

CommonDialog::Responder& CurrentResponder() {
    static CommonDialog::Responder responder;
    return responder;
}

QColor ColourOf(int32_t colourRef) {
    const uint32_t c = static_cast<uint32_t>(colourRef);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int32_t ColourRefOf(const QColor& colour) {
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

}  // namespace

void CommonDialog::SetResponder(Responder responder) {
    CurrentResponder() = std::move(responder);
}

bool CommonDialog::ShowOpen(QWidget* parent) {
    return Run(Kind::Open, parent);
}
bool CommonDialog::ShowSave(QWidget* parent) {
    return Run(Kind::Save, parent);
}
bool CommonDialog::ShowColor(QWidget* parent) {
    return Run(Kind::Colour, parent);
}
bool CommonDialog::ShowFont(QWidget* parent) {
    return Run(Kind::Font, parent);
}

bool CommonDialog::Run(Kind kind, QWidget* parent) {
    if (const Responder& responder = CurrentResponder()) {
        CommonDialog answer = *this;
        if (!responder(kind, answer)) return false;
        if (kind == Kind::Open || kind == Kind::Save) {
            answer.FileName = WithDefaultExtension(answer.FileName, answer.DefaultExt);
        }
        *this = answer;
        return true;
    }
    switch (kind) {
        case Kind::Open:
        case Kind::Save:
            return RunFileDialog(kind, parent);
        case Kind::Colour:
            return RunColourDialog(parent);
        case Kind::Font:
            return RunFontDialog(parent);
    }
    return false;
}

QStringList CommonDialog::QtNameFilters() const {
    QStringList filters;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString listed = QStringLiteral("(%1)").arg(patterns);
        // A description that already ends with its patterns ("Files (*.tbh)") keeps them once.
        if (parts[i].endsWith(listed)) {
            filters << parts[i];
        } else {
            filters << QStringLiteral("%1 %2").arg(parts[i], listed);
        }
    }
    return filters;
}

QString CommonDialog::WithDefaultExtension(const QString& fileName, const QString& defaultExt) {
    if (fileName.isEmpty() || defaultExt.isEmpty()) return fileName;
    if (!QFileInfo(fileName).suffix().isEmpty()) return fileName;
    QString ext = defaultExt.toLower();
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    return fileName + QLatin1Char('.') + ext;
}

bool CommonDialog::RunFileDialog(Kind kind, QWidget* parent) {
    QFileDialog dialog(parent, DialogTitle);
    dialog.setAcceptMode(kind == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(kind == Kind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    const QStringList filters = QtNameFilters();
    // The dialog's own filter leaves out QDir::CaseSensitive: "UPPER.TBH" is listed for "*.tbh".
    dialog.setNameFilters(filters);
    if (FilterIndex >= 1 && FilterIndex <= filters.size()) {
        dialog.selectNameFilter(filters[FilterIndex - 1]);
    }
    if (!InitDir.isEmpty()) dialog.setDirectory(InitDir);
    if (!FileName.isEmpty()) dialog.selectFile(FileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = WithDefaultExtension(dialog.selectedFiles().front(), DefaultExt);
    FilterIndex = static_cast<int32_t>(filters.indexOf(dialog.selectedNameFilter()) + 1);
    if (FilterIndex < 1) FilterIndex = 1;
    return true;
}

bool CommonDialog::RunColourDialog(QWidget* parent) {
    const QColor chosen = QColorDialog::getColor(ColourOf(Color), parent, DialogTitle);
    if (!chosen.isValid()) return false;
    Color = ColourRefOf(chosen);
    return true;
}

bool CommonDialog::RunFontDialog(QWidget* parent) {
    QFont initial(FontName.isEmpty() ? QStringLiteral("Arial") : FontName);
    if (FontSize > 0) initial.setPointSizeF(FontSize);
    initial.setBold(FontBold);
    initial.setItalic(FontItalic);
    initial.setUnderline(FontUnderline);
    initial.setStrikeOut(FontStrikethru);
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, initial, parent, DialogTitle);
    if (!ok) return false;
    double size = font.pointSizeF();
    if (Min > 0 && size < Min) size = Min;
    if (Max > 0 && size > Max) size = Max;
    FontName = font.family();
    FontSize = size;
    FontBold = font.bold();
    FontItalic = font.italic();
    FontUnderline = font.underline();
    FontStrikethru = font.strikeOut();
    return true;
}
