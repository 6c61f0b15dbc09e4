#include "platform/controls/CommonDialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/controls/MessageBox.h"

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

// The save box. Qt's own question before replacing a file looks at the name as typed, before
// the extension is added, so that "labels" replaced labels.rtf unasked: this box settles the name
// the file will have when the user accepts it, asks about that name, and stays open on No.
class SaveFileDialog : public QFileDialog {
  public:
    // The name a chosen file is saved under, given the name filter chosen with it.
    using NameRule = std::function<QString(const QString& chosen, const QString& nameFilter)>;

    SaveFileDialog(QWidget* parent, const QString& title, NameRule saveName, bool askToReplace)
        : QFileDialog(parent, title), saveName_(std::move(saveName)), askToReplace_(askToReplace) {
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        // A native box would accept without this class seeing the name.
        setOption(QFileDialog::DontUseNativeDialog, true);
        setOption(QFileDialog::DontConfirmOverwrite, true);
    }

    const QString& SavedName() const { return savedName_; }

  protected:
    void accept() override {
        const QStringList chosen = selectedFiles();
        // A folder typed or double-clicked is opened by the box itself.
        if (chosen.size() != 1 || QFileInfo(chosen.front()).isDir()) {
            QFileDialog::accept();
            return;
        }
        const QString name = saveName_(chosen.front(), selectedNameFilter());
        if (askToReplace_ && QFileInfo::exists(name) && !AgreesToReplace(name)) return;
        savedName_ = name;
        QFileDialog::accept();
    }

  private:
    bool AgreesToReplace(const QString& name) {
        const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                     .arg(QFileInfo(name).fileName());
        const QString title = windowTitle().isEmpty()
                                  ? QString::fromLatin1(MessageBox::kDefaultTitle)
                                  : windowTitle();
        return MessageBox::Show(
                   this, question,
                   MessageBox::kYesNo | MessageBox::kExclamation | MessageBox::kDefaultButton2,
                   title) == MessageBox::kYes;
    }

    NameRule saveName_;
    bool askToReplace_;
    QString savedName_;
};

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
        // An open gives the name answered as it stands; a save settles it as the box does.
        if (kind == Kind::Save) {
            answer.FileName = answer.SaveName(answer.FileName, answer.FilterIndex);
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
    // "labels." names no extension: the dots typed at the end make way for the one added.
    QString base = fileName;
    while (base.endsWith(QLatin1Char('.'))) base.chop(1);
    // A name of dots alone is left as typed.
    if (QFileInfo(base).fileName().isEmpty()) return fileName;
    return base + QLatin1Char('.') + ext;
}

QString CommonDialog::FilterExtension(int32_t filterIndex) const {
    const QStringList parts = Filter.split(QLatin1Char('|'));
    const qsizetype at = 2 * (static_cast<qsizetype>(filterIndex) - 1) + 1;
    if (filterIndex < 1 || at >= parts.size()) return {};
    // Patterns are separated by ";" or by blanks ("*.rtf;*.doc", "*.rtf *.doc").
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    const QString first = parts[at].split(separators, Qt::SkipEmptyParts).value(0);
    if (!first.startsWith(QLatin1String("*."))) return {};
    const QString ext = first.mid(2);
    const bool wild = ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ||
                      ext.contains(QLatin1Char('['));
    return wild ? QString() : ext.toLower();
}

QString CommonDialog::SaveName(const QString& fileName, int32_t filterIndex) const {
    const QString filterExt = FilterExtension(filterIndex);
    return WithDefaultExtension(fileName, filterExt.isEmpty() ? DefaultExt : filterExt);
}

bool CommonDialog::RunFileDialog(Kind kind, QWidget* parent) {
    const QStringList filters = QtNameFilters();
    const auto indexOf = [&filters](const QString& nameFilter) {
        return std::max<int32_t>(1, static_cast<int32_t>(filters.indexOf(nameFilter) + 1));
    };
    std::unique_ptr<QFileDialog> dialog;
    SaveFileDialog* save = nullptr;
    if (kind == Kind::Save) {
        auto owned = std::make_unique<SaveFileDialog>(
            parent, DialogTitle,
            [this, &indexOf](const QString& chosen, const QString& nameFilter) {
                return SaveName(chosen, indexOf(nameFilter));
            },
            (Flags & kOverwritePrompt) != 0);
        save = owned.get();
        dialog = std::move(owned);
    } else {
        dialog = std::make_unique<QFileDialog>(parent, DialogTitle);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setOption(QFileDialog::DontUseNativeDialog, false);
    }
    // The dialog's own filter leaves out QDir::CaseSensitive: "UPPER.TBH" is listed for "*.tbh".
    dialog->setNameFilters(filters);
    if (FilterIndex >= 1 && FilterIndex <= filters.size()) {
        dialog->selectNameFilter(filters[FilterIndex - 1]);
    }
    if (!InitDir.isEmpty()) dialog->setDirectory(InitDir);
    if (!FileName.isEmpty()) dialog->selectFile(FileName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return false;
    if (save != nullptr && save->SavedName().isEmpty()) return false;
    FilterIndex = indexOf(dialog->selectedNameFilter());
    // An open gives the file picked, as it is named: an extension added could name another
    // file, or none.
    FileName = save != nullptr ? save->SavedName() : dialog->selectedFiles().front();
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
