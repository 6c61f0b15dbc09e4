#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

#include "sheet/model/SheetFormats.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// The Text Style dialog: font name among the scalable fonts, size from 6 to 72 points, bold,
// italic, underline, strikethrough and text colour.
class frmTextStyle : public QDialog {
    Q_OBJECT

  public:
    explicit frmTextStyle(QWidget* parent = nullptr);

    QLabel* lblFontName = nullptr;
    QComboBox* cmbFontName = nullptr;
    QLabel* lblFontSize = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QCheckBox* chkBold = nullptr;
    QCheckBox* chkItalic = nullptr;
    QCheckBox* chkUnderline = nullptr;
    QCheckBox* chkStrikeThrough = nullptr;
    QLabel* lblColour = nullptr;
    QFrame* shpColour = nullptr;
    QPushButton* cmdColour = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Shows the dialog over parent, set up from initial; the choice, or nothing for Cancel.
    static std::optional<TextStyleChoice> Choose(QWidget* parent, const TextStyleChoice& initial);

    void SetChoice(const TextStyleChoice& choice);
    TextStyleChoice Choice() const;
    // The sizes offered in the size list, in points.
    QList<int> OfferedSizes() const;

    void cmdColour_Click();

  private:
    void SetColour(int32_t colour);

    int32_t colour_ = 0;
};
