/*
 * Asks the user for a text style and returns it as a TextStyleChoice, without touching a sheet.
 * Choose runs the whole exchange: it loads the starting style with SetChoice, shows the dialog
 * modally and reads the result with Choice after OK. In between, the controls hold the style,
 * except for the colour, which is kept in colour_ and shown by the swatch. Sizes pass through
 * HeldFontSize both on the way in and on the way out.
 */
#include "sheet/windows/frmTextStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/controls/CommonDialog.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/resources/InterfaceTexts.h"
#include "sheet/windows/SheetDialogs.h"

namespace {

constexpr int kColourDialogInitialColour = 1;
constexpr int kListedSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Unpacks a colour that has red in its lowest byte, then green, then blue: 0x0000FF gives pure red
// and 0xFF0000 pure blue. Bits above the lowest 24 are ignored.
QColor ColourOfRef(int32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QStringList ScalableFamilies() {
    QStringList families;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isScalable(family)) families << family;
    }
    return families;
}

// Gives up to four significant digits without trailing zeros, so 12.0 becomes "12", as in the size
// list, and 10.5 stays "10.5".
QString SizeText(double points) {
    return QString::number(points, 'g', 4);
}

}  // namespace

frmTextStyle::frmTextStyle(QWidget* parent) : QDialog(parent) {
    setWindowTitle(General::LoadResText(1255));
    lblFontName = new QLabel(QStringLiteral("&Font:"), this);
    cmbFontName = new QComboBox(this);
    cmbFontName->addItems(ScalableFamilies());
    lblFontName->setBuddy(cmbFontName);
    lblFontSize = new QLabel(QStringLiteral("&Size:"), this);
    cmbFontSize = new QComboBox(this);
    cmbFontSize->setEditable(true);
    cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    // The number is also stored as item data, which OfferedSizes reads back.
    for (int size : kListedSizes) cmbFontSize->addItem(QString::number(size), size);
    // Letters are refused while typing, but an empty box is let through as unfinished input, so
    // Choice has to cope with it.
    cmbFontSize->lineEdit()->setValidator(
        new QIntValidator(SheetFormats::kMinFontSize, SheetFormats::kMaxFontSize, this));
    lblFontSize->setBuddy(cmbFontSize);
    chkBold = new QCheckBox(QStringLiteral("&Bold"), this);
    chkItalic = new QCheckBox(QStringLiteral("&Italic"), this);
    chkUnderline = new QCheckBox(QStringLiteral("&Underline"), this);
    chkStrikeThrough = new QCheckBox(QStringLiteral("Stri&keout"), this);
    lblColour = new QLabel(QStringLiteral("Text colour:"), this);
    shpColour = new QFrame(this);
    shpColour->setFrameShape(QFrame::Box);
    shpColour->setMinimumSize(48, 24);
    // Without this the Window colour that SetColour puts into the palette would not be painted.
    shpColour->setAutoFillBackground(true);
    cmdColour = new QPushButton(General::LoadResText(1302), this);
    cmdOK = new QPushButton(General::LoadResText(1000), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(General::LoadResText(1001), this);

    auto* grid = new QGridLayout;
    grid->addWidget(lblFontName, 0, 0);
    grid->addWidget(cmbFontName, 0, 1, 1, 2);
    grid->addWidget(lblFontSize, 1, 0);
    grid->addWidget(cmbFontSize, 1, 1);
    grid->addWidget(chkBold, 2, 0);
    grid->addWidget(chkItalic, 2, 1);
    grid->addWidget(chkUnderline, 3, 0);
    grid->addWidget(chkStrikeThrough, 3, 1);
    grid->addWidget(lblColour, 4, 0);
    grid->addWidget(shpColour, 4, 1);
    grid->addWidget(cmdColour, 4, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(cmdColour, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [&] { cmdColour_Click(); }); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Paints the swatch to match the initial value 0, which is black, before any SetChoice.
    SetColour(colour_);
}

std::optional<TextStyleChoice> frmTextStyle::Choose(QWidget* parent,
                                                    const TextStyleChoice& initial) {
    frmTextStyle dialog(parent);
    dialog.SetChoice(initial);
    SheetDialogs::ShowModal(dialog);
    // Esc and the window's close button count as Cancel too, since QDialog rejects on both.
    if (dialog.result() != QDialog::Accepted) return std::nullopt;
    return dialog.Choice();
}

void frmTextStyle::SetChoice(const TextStyleChoice& choice) {
    // A font the list lacks (the sheet's own, say) is still offered, so that it can be kept.
    if (!choice.FontName.isEmpty() && cmbFontName->findText(choice.FontName) < 0) {
        cmbFontName->insertItem(0, choice.FontName);
    }
    // An empty name is not added above, so findText gives -1, no font is selected, and Choice
    // returns an empty name unless the user picks one.
    cmbFontName->setCurrentIndex(cmbFontName->findText(choice.FontName));
    // Set as text, not by index, because the size need not be one of those listed.
    cmbFontSize->setEditText(SizeText(SheetFormats::HeldFontSize(choice.FontSize)));
    chkBold->setChecked(choice.Bold);
    chkItalic->setChecked(choice.Italic);
    chkUnderline->setChecked(choice.Underline);
    chkStrikeThrough->setChecked(choice.StrikeThrough);
    SetColour(choice.Colour);
}

TextStyleChoice frmTextStyle::Choice() const {
    TextStyleChoice choice;
    choice.FontName = cmbFontName->currentText();
    bool ok = false;
    const double size = cmbFontSize->currentText().toDouble(&ok);
    // An empty size box does not parse as a number and yields the smallest size.
    choice.FontSize = SheetFormats::HeldFontSize(ok ? size : SheetFormats::kMinFontSize);
    choice.Bold = chkBold->isChecked();
    choice.Italic = chkItalic->isChecked();
    choice.Underline = chkUnderline->isChecked();
    choice.StrikeThrough = chkStrikeThrough->isChecked();
    choice.Colour = colour_;
    return choice;
}

QList<int> frmTextStyle::OfferedSizes() const {
    QList<int> sizes;
    for (int i = 0; i < cmbFontSize->count(); ++i) sizes << cmbFontSize->itemData(i).toInt();
    return sizes;
}

// The one place that changes colour_, so that the value and the swatch stay in step. The value is
// kept whole, and Choice returns it as it was given.
void frmTextStyle::SetColour(int32_t colour) {
    colour_ = colour;
    QPalette palette = shpColour->palette();
    palette.setColor(QPalette::Window, ColourOfRef(colour));
    shpColour->setPalette(palette);
}

void frmTextStyle::cmdColour_Click() {
    CommonDialog dialog;
    dialog.Flags = kColourDialogInitialColour;
    dialog.Color = colour_;
    if (dialog.ShowColor(this)) SetColour(dialog.Color);
}
