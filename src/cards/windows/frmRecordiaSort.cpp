/*
 * Lets the user choose a sort field and direction and has the owning card window open its cards
 * again in that order. The controls are built once, in the constructor, but texts, field list and
 * choices are set at each showing, so the owner must be set before the dialog is shown. OK first
 * settles the card being edited, then hides the dialog and applies the order under a guard. The
 * order itself lives in the card window; the dialog keeps none.
 */
#include "cards/windows/frmRecordiaSort.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "platform/base/AppError.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/resources/InterfaceTexts.h"

using RecordiaSupport::Placed;
using RecordiaSupport::Px;

namespace {

constexpr int32_t kCaption = 980;
constexpr int32_t kCardNameEntry = 984;

}  // namespace

frmRecordiaSort::frmRecordiaSort(QWidget* parent) : QDialog(parent) {
    RecordiaSupport::MakeFixedDialog(*this);
    CreateControls();
    // Px turns twips into pixels: at 15 twips to a pixel this is 253 by 118.
    setFixedSize(Px(3795), Px(1770));
    connect(cmdOK, &QPushButton::clicked, this, &frmRecordiaSort::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmRecordiaSort::~frmRecordiaSort() {
    General::DisconnectChildren(*this);
}

void frmRecordiaSort::CreateControls() {
    cmdOK = Placed(General::Tagged(new QPushButton(this), 1000), 1440, 1320, 1095, 375);
    cmdOK->setDefault(true);
    cmdCancel = Placed(General::Tagged(new QPushButton(this), 1001), 2640, 1320, 1095, 375);
    // Keeps Enter on OK even while Cancel has the focus; an auto-default button would take the key
    // itself.
    cmdCancel->setAutoDefault(false);
    lblFieldToSort = Placed(General::Tagged(new QLabel(this), 981), 120, 360, 1215, 255);
    lblFieldToSort->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbFieldList = Placed(new QComboBox(this), 1440, 240, 2295, 360);
    cmbFieldList->setEditable(false);
    optOrder[0] = Placed(General::Tagged(new QRadioButton(this), 982), 120, 840, 1335, 255);
    optOrder[1] = Placed(General::Tagged(new QRadioButton(this), 983), 1680, 840, 1695, 255);
    // Each call continues from the widget that ended the one before, so the pairs must stay in
    // this order.
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, cmbFieldList);
    setTabOrder(cmbFieldList, optOrder[0]);
    setTabOrder(optOrder[0], optOrder[1]);
}

void frmRecordiaSort::showEvent(QShowEvent* event) {
    RunGuarded(this, [this] { Form_Load(); });
    QDialog::showEvent(event);
}

void frmRecordiaSort::Form_Load() {
    setWindowTitle(General::LoadResText(kCaption));
    General::ApplyTagCaptions(this);
    // The dialog is used again, so entries left from the last showing would otherwise appear
    // twice.
    cmbFieldList->clear();
    cmbFieldList->addItem(General::LoadResText(kCardNameEntry), 0);
    // Without an owner or a card set, the card name stays the only choice.
    if (owner_ && owner_->MainTable() != nullptr) owner_->BuildFieldList(cmbFieldList);
    cmbFieldList->setCurrentIndex(0);
    optOrder[0]->setChecked(true);
    cmdOK->setFocus();
    RecordiaSupport::CentreOn(this, owner_);
}

void frmRecordiaSort::cmdOK_Click() {
    // The card being edited is stored before the cards are read again; when it cannot be,
    // nothing changes and the user stays on it.
    if (!owner_ || !owner_->SettlePendingCard()) return reject();
    hide();
    RunGuarded(owner_, [this] { ApplyOrder(); });
    accept();
}

void frmRecordiaSort::ApplyOrder() {
    const QString oldField = owner_->SortField();
    const int32_t oldOrder = owner_->SortOrder();
    // Entry 0 is the card name, and -1, no selection, falls back to it as well. For a later entry
    // the item data counts, not its place in the list: data 5 gives the name of MainField(5).
    const int entry = cmbFieldList->currentIndex();
    owner_->SetSortOrder(General::SelectedOptionIndex({optOrder[0], optOrder[1]}));
    owner_->SetSortField(entry <= 0
                             ? QStringLiteral("CardName")
                             : owner_->MainField(cmbFieldList->itemData(entry).toInt()).Name());
    try {
        // Takes no arguments, so the field and direction must already be set on the owner.
        owner_->OpenMainRecordSet();
    } catch (const AppError&) {
        owner_->SetSortField(oldField);
        owner_->SetSortOrder(oldOrder);
        // Passed on to the guard in cmdOK_Click, which also skips the reading of the card below.
        throw;
    }
    owner_->GetRecordData();
}
