/*
 * Lays out a fixed-size search dialog and hands the typed text to the card window's FindCard. The
 * constructor creates the controls and tags them with text numbers, while Form_Load, run at each
 * showing, turns the tags into captions and resets the input. The card window must be set before
 * showing, because both the centring and the search use it.
 */
#include "cards/windows/frmFindCard.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "cards/model/CardSearch.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/resources/InterfaceTexts.h"

using RecordiaSupport::Placed;
using RecordiaSupport::Px;

namespace {

constexpr int32_t kCaption = 1050;
constexpr int kLongestText = 50;

}  // namespace

frmFindCard::frmFindCard(QWidget* parent) : QDialog(parent) {
    RecordiaSupport::MakeFixedDialog(*this);
    CreateControls();
    setFixedSize(Px(4800), Px(2025));
    connect(cmdFindNext, &QPushButton::clicked, this, &frmFindCard::cmdFindNext_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmFindCard::~frmFindCard() {
    // The base classes delete the controls after this body has run, so their signals are cut while
    // the dialog is still whole.
    General::DisconnectChildren(*this);
}

void frmFindCard::CreateControls() {
    txtSearchString = Placed(new LimitedLineEdit(kLongestText, this), 1440, 120, 3255, 375);
    Label1 = Placed(General::Tagged(new QLabel(this), 1051), 120, 240, 1215, 255);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Frame1 = Placed(General::Tagged(new QGroupBox(this), 1052), 120, 720, 4575, 735);
    optCard = Placed(General::Tagged(new QRadioButton(Frame1), 1053), 240, 360, 1575, 255);
    optFreeText = Placed(General::Tagged(new QRadioButton(Frame1), 1054), 2040, 360, 2175, 255);
    cmdFindNext = Placed(General::Tagged(new QPushButton(this), 1055), 2160, 1560, 1215, 375);
    cmdFindNext->setDefault(true);
    cmdCancel = Placed(General::Tagged(new QPushButton(this), 1001), 3480, 1560, 1215, 375);
    // Without this, Cancel would become the default button whenever it has the focus, and Enter
    // would close the dialog.
    cmdCancel->setAutoDefault(false);
    setTabOrder(txtSearchString, optCard);
    setTabOrder(optCard, optFreeText);
    setTabOrder(optFreeText, cmdFindNext);
    setTabOrder(cmdFindNext, cmdCancel);
}

// Each showing loads the dialog afresh, centred on the card window it serves.
void frmFindCard::showEvent(QShowEvent* event) {
    RunGuarded(this, [this] { Form_Load(); });
    QDialog::showEvent(event);
}

void frmFindCard::Form_Load() {
    setWindowTitle(General::LoadResText(kCaption));
    General::ApplyTagCaptions(this);
    txtSearchString->clear();
    optCard->setChecked(true);
    txtSearchString->setFocus();
    RecordiaSupport::CentreOn(this, owner_);
}

void frmFindCard::cmdFindNext_Click() {
    QString text = txtSearchString->text().trimmed();
    // A text of blanks alone counts as empty, and owner_ turns null by itself once the card window
    // is deleted; in both cases the click does nothing.
    if (text.isEmpty() || !owner_) return;
    const int32_t lookIn =
        optCard->isChecked() ? CardSearch::kLookInName : CardSearch::kLookInFreeText;
    RunGuarded(this, [&] { owner_->FindCard(text, lookIn); });
}
