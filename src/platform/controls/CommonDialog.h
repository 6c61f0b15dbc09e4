#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// The program's common dialog: open, save, colour and font boxes over Qt's dialogs, set up and
// read back through properties as the tools expect. Filters are "desc|pattern|desc|pattern",
// filter indexes count from 1, patterns within a filter are separated by ";" or blanks and
// match without regard to letter case. An open gives the file picked exactly as it is named.
// A name saved without an extension (or with a dot at its end) takes the extension of the
// filter chosen in the box (its first pattern's), else the default one, in lower case; with
// the flag kOverwritePrompt the box asks before replacing a file of that final name, and stays
// open on No. Cancel is reported by the Show call returning false, with every property left as it
// was; no box raises an error for it.
class CommonDialog {
  public:
    enum class Kind { Open, Save, Colour, Font };

    // Flags read by the file boxes; the others are accepted and have no effect here.
    static constexpr int32_t kOverwritePrompt = 0x2;

    QString DialogTitle;
    QString Filter;
    int32_t FilterIndex = 1;
    int32_t Flags = 0;
    QString DefaultExt;
    QString FileName;
    QString InitDir;

    int32_t Color = 0;  // colour reference, red in the low byte

    QString FontName;
    double FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    int32_t Min = 0;  // font size limits; both 0 for none
    int32_t Max = 0;

    bool ShowOpen(QWidget* parent);
    bool ShowSave(QWidget* parent);
    bool ShowColor(QWidget* parent);
    bool ShowFont(QWidget* parent);

    // Tests answer the boxes with a function: it receives the dialog as set up, may change its
    // properties as a user would, and returns false for Cancel. Empty restores the real boxes.
    using Responder = std::function<bool(Kind, CommonDialog&)>;
    static void SetResponder(Responder responder);

    // The name filters of Filter, for Qt ("desc (pattern)" entries).
    QStringList QtNameFilters() const;
    // FileName with DefaultExt added (lower case) when it has no extension, in place of any
    // dots typed at its end.
    static QString WithDefaultExtension(const QString& fileName, const QString& defaultExt);
    // The extension that filter `filterIndex` (from 1) gives a saved name: its first pattern's,
    // without the dot and in lower case; empty when that pattern names none ("*.*", "*").
    QString FilterExtension(int32_t filterIndex) const;
    // The name a file typed as fileName is saved under with filter `filterIndex` chosen.
    QString SaveName(const QString& fileName, int32_t filterIndex) const;

  private:
    bool Run(Kind kind, QWidget* parent);
    bool RunFileDialog(Kind kind, QWidget* parent);
    bool RunColourDialog(QWidget* parent);
    bool RunFontDialog(QWidget* parent);
};
