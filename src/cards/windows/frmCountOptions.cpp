/*
 * Lets the user pick a field to count and how to group its values, and keeps the resulting bounds
 * for the owner. A change of field, of the grouping box or of a manual-values box leads to
 * UpdateRange, which asks the database for the field's smallest and largest value, picks the frame
 * and passes on to RecalcGroups. The up-down and the typed boxes go to RecalcGroups directly.
 * These steps share frame_, dataMin_ and dataMax_, so UpdateRange must have run for a field before
 * RecalcGroups can work on it. OK and Apply check the typed size before they call the owner.
 */
#include "cards/windows/frmCountOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

#include "cards/model/CountOwner.h"
#include "cards/model/FieldKind.h"
#include "cards/windows/RecordiaSupport.h"
#include "platform/base/AppError.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/jet/Database.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/text/LocaleConversions.h"
#include "platform/text/NumberText.h"
#include "platform/text/SharedFunctions.h"
#include "platform/text/VbFormat.h"

using RecordiaSupport::Placed;
using RecordiaSupport::Px;

namespace {

// Sizes (twips): the dialog's width, its inner height without the grouping, and what the
// frame in use adds below the buttons.
constexpr int kWidth = 4440;
// The buttons end at 1200 + 375 = 1575, so 105 twips stay free below them.
constexpr int kHeightWithoutGrouping = 1680;
constexpr int kRoomAboveFrame = 1920;
constexpr int kNumbersFrameHeight = 2055;
constexpr int kDatesFrameHeight = 2775;

// Where the controls of each frame lie inside it (twips, frame 0 then frame 1).
struct FramePlaces {
    int groupsTop;
    int numberTop;
    int upDownLeft;
    int setValuesTop;
    int minTop;
    int sizeLabelTop;
    int sizeTop;
};
// Apart from upDownLeft, each place in frame 1 lies 720 twips lower than in frame 0, which leaves
// room for the two rows of date options at 480 and 840.
constexpr FramePlaces kPlaces[2] = {{480, 360, 3226, 1080, 960, 1560, 1440},
                                    {1200, 1080, 3240, 1800, 1680, 2280, 2160}};

const char* const kTypedSizeRefused = "The size of the intervals must be more than 0.";

}  // namespace

// The controls get their first values before the signals are connected, so no handler runs while
// the dialog is only partly built.
frmCountOptions::frmCountOptions(QWidget* parent) : QDialog(parent) {
    RecordiaSupport::MakeFixedDialog(*this);
    CreateControls();
    connectSignals();
    LeaveGroupingOut();
}

// The base class deletes the child widgets after this class's own members, such as bounds_, are
// gone. No signal from a child may reach a handler here by then.
frmCountOptions::~frmCountOptions() {
    General::DisconnectChildren(*this);
}

void frmCountOptions::CreateControls() {
    lblWhich = Placed(General::Tagged(new QLabel(this), 901), 120, 360, 1095, 255);
    lblWhich->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbFieldList = Placed(new QComboBox(this), 1320, 240, 3015, 330);
    cmbFieldList->setEditable(false);
    chkGroupItems = Placed(General::Tagged(new QCheckBox(this), 902), 120, 840, 1815, 255);
    cmdOK = Placed(General::Tagged(new QPushButton(this), 1000), 840, 1200, 1095, 375);
    cmdOK->setDefault(true);
    cmdCancel = Placed(General::Tagged(new QPushButton(this), 1001), 2040, 1200, 1095, 375);
    cmdApply = Placed(General::Tagged(new QPushButton(this), 1002), 3240, 1200, 1095, 375);
    // A button with auto-default on becomes the default one when it gets the focus. With it off
    // for Cancel and Apply, Enter stays with OK.
    for (QPushButton* button : {cmdOK, cmdCancel, cmdApply}) button->setAutoDefault(false);
    cmdOK->setAutoDefault(true);

    // Both frames lie at the same place; UpdateRange shows one and hides the other.
    fmeNumbers =
        Placed(General::Tagged(new QGroupBox(this), 903), 120, 1800, 4215, kNumbersFrameHeight);
    fmeDates =
        Placed(General::Tagged(new QGroupBox(this), 903), 120, 1800, 4215, kDatesFrameHeight);
    const int optionIds[3] = {907, 908, 909};
    const QPoint optionPlaces[3] = {{240, 480}, {2160, 480}, {240, 840}};
    for (int k = 0; k < 3; ++k) {
        optGroupDate[k] = Placed(General::Tagged(new QRadioButton(fmeDates), optionIds[k]),
                                 optionPlaces[k].x(), optionPlaces[k].y(), 1815, 255);
    }
    // No signal is connected yet, so optGroupDate_Click does not run for this; the disabling
    // further down sets the state that belongs to it.
    optGroupDate[0]->setChecked(true);
    CreateFrame(0, fmeNumbers);
    CreateFrame(1, fmeDates);
    // The dates frame starts disabled: grouping by day is selected.
    lblGroups[1]->setEnabled(false);
    lblNoOfGroups[1]->setEnabled(false);
    UpDown[1]->setEnabled(false);
    chkSetValues[1]->setEnabled(false);
}

void frmCountOptions::CreateFrame(int i, QGroupBox* frame) {
    const FramePlaces& at = kPlaces[i];
    lblGroups[i] = Placed(General::Tagged(new QLabel(frame), 904), 240, at.groupsTop, 2400, 255);
    // RecalcGroups reads the number of groups back from this text, so it has to start at the same
    // 5 as the up-down.
    lblNoOfGroups[i] = Placed(new QLabel(QStringLiteral("5"), frame), 2760, at.numberTop, 465, 375);
    lblNoOfGroups[i]->setFrameShape(QFrame::Box);
    lblNoOfGroups[i]->setAlignment(Qt::AlignCenter);
    // The up-down shows its arrows only: the number label beside it holds the number.
    UpDown[i] = Placed(new QSpinBox(frame), at.upDownLeft, at.numberTop, 255, 375);
    UpDown[i]->setRange(CountGrouping::kFewestGroups, CountGrouping::kMostProposedGroups);
    UpDown[i]->setValue(5);
    chkSetValues[i] =
        Placed(General::Tagged(new QCheckBox(frame), 905), 240, at.setValuesTop, 2400, 255);
    txtMinValue[i] = Placed(new LimitedLineEdit(10, frame), 2760, at.minTop, 1215, 375);
    txtMinValue[i]->setText(QStringLiteral("1"));
    lblSizeOfIntervals[i] =
        Placed(General::Tagged(new QLabel(frame), 906), 360, at.sizeLabelTop, 2280, 255);
    lblSizeOfIntervals[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtSizeOfIntervals[i] = Placed(new LimitedLineEdit(10, frame), 2760, at.sizeTop, 1215, 375);
    txtSizeOfIntervals[i]->setText(QStringLiteral("1"));
    for (LimitedLineEdit* box : {txtMinValue[i], txtSizeOfIntervals[i]}) {
        box->setAlignment(Qt::AlignCenter);
        // The boxes start disabled because chkSetValues starts unticked; chkSetValues_Click
        // switches both together from then on.
        box->setEnabled(false);
        box->installEventFilter(this);
    }
    lblSizeOfIntervals[i]->setEnabled(false);
}

void frmCountOptions::connectSignals() {
    // The returned lambda takes no arguments, so it also fits signals that carry a value, such as
    // currentIndexChanged. It holds its own copy of body, which therefore outlives this method.
    const auto guarded = [this](auto body) { return [this, body] { RunGuarded(this, body); }; };
    connect(cmbFieldList, &QComboBox::currentIndexChanged, this,
            guarded([this] { cmbFieldList_Click(); }));
    connect(chkGroupItems, &QCheckBox::toggled, this, guarded([this] { chkGroupItems_Click(); }));
    for (int i = 0; i < 2; ++i) {
        connect(chkSetValues[i], &QCheckBox::toggled, this,
                guarded([this, i] { chkSetValues_Click(i); }));
        // The label is written before UpDown_Change runs, because RecalcGroups takes the number
        // from the label and would otherwise propose for the previous one.
        connect(UpDown[i], &QSpinBox::valueChanged, this, [this, i](int value) {
            // The up-down is bound to the number label: each step writes into it.
            lblNoOfGroups[i]->setText(QString::number(value));
            RunGuarded(this, [this, i] { UpDown_Change(i); });
        });
        connect(txtMinValue[i], &QLineEdit::textChanged, this,
                guarded([this, i] { txtValues_Change(i); }));
        connect(txtSizeOfIntervals[i], &QLineEdit::textChanged, this,
                guarded([this, i] { txtValues_Change(i); }));
    }
    for (QRadioButton* option : optGroupDate) {
        // A change of option toggles two buttons, one off and one on. Only the one going on calls
        // the handler, so it runs once.
        connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
            if (on) RunGuarded(this, [this] { optGroupDate_Click(); });
        });
    }
    connect(cmdOK, &QPushButton::clicked, this, guarded([this] { cmdOK_Click(); }));
    connect(cmdApply, &QPushButton::clicked, this, guarded([this] { cmdApply_Click(); }));
    connect(cmdCancel, &QPushButton::clicked, this, guarded([this] { cmdCancel_Click(); }));
}

void frmCountOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunGuarded(this, [this] {
        if (!loaded_) Form_Load();
        Form_Activate();
    });
}

void frmCountOptions::Form_Load() {
    // Set first, so that a failure further down does not make the next showing load everything
    // again.
    loaded_ = true;
    setWindowTitle(General::LoadResText(900));
    General::ApplyTagCaptions(this);
    fmeDates->move(Px(120), Px(1800));
    // A caption wider in this font than its place pushes the field list to the right.
    const int needed = lblWhich->sizeHint().width();
    if (needed > lblWhich->width()) {
        lblWhich->resize(needed, lblWhich->height());
        const int left = lblWhich->geometry().right() + Px(105);
        // The list keeps its right edge and only gets narrower. QRect::right() is one less than
        // left plus width, hence the + 1: with right 299 and a new left of 130 the width is 170.
        cmbFieldList->setGeometry(left, cmbFieldList->y(),
                                  cmbFieldList->geometry().right() + 1 - left,
                                  cmbFieldList->height());
    }
}

void frmCountOptions::Form_Activate() {
    // The range is read afresh each time the dialog comes up.
    UpdateRange();
}

int32_t frmCountOptions::DateGroup() const {
    for (int k = 0; k < 3; ++k) {
        if (optGroupDate[k]->isChecked()) return k;
    }
    return -1;
}

std::optional<jet::Field> frmCountOptions::GetSelectedField() const {
    // The current index is -1 when the list is empty or has no row selected.
    if (formOwner_ == nullptr || cmbFieldList->currentIndex() < 0) return std::nullopt;
    return formOwner_->MainField(cmbFieldList->currentData().toInt());
}

QString frmCountOptions::GetFieldFormatString() const {
    const std::optional<jet::Field> field = GetSelectedField();
    // This reads frame_, so frame_ must already suit the selected field; UpdateRange sets it
    // before it calls RecalcGroups.
    if (!field || frame_ == 1) return {};
    if (formOwner_->FieldType(*field) == FieldKind::kDate) return {};
    return formOwner_->FieldFormat(*field);
}

void frmCountOptions::SetInnerHeight(int twips) {
    setFixedSize(Px(kWidth), Px(twips));
}

// Without grouping the dialog ends above the groupings, and their controls, out of sight, take
// no letters either.
void frmCountOptions::LeaveGroupingOut() {
    fmeDates->hide();
    fmeNumbers->hide();
    SetInnerHeight(kHeightWithoutGrouping);
}

void frmCountOptions::cmbFieldList_Click() {
    const std::optional<jet::Field> field = GetSelectedField();
    const int32_t kind = field ? formOwner_->FieldType(*field) : -1;
    // The test relies on the kinds from kWholeNumber to kDateTime being one run of numbers: a kind
    // added inside that run becomes one that can be grouped.
    if (kind >= FieldKind::kWholeNumber && kind <= FieldKind::kDateTime) {
        // This also undoes the disabling that UpdateRange does for a field without values.
        chkGroupItems->setEnabled(true);
    } else {
        // If the box was ticked, this already runs UpdateRange through chkGroupItems_Click. The
        // call at the end then does the same again, which is harmless.
        chkGroupItems->setChecked(false);
        chkGroupItems->setEnabled(false);
    }
    UpdateRange();
}

void frmCountOptions::chkGroupItems_Click() {
    UpdateRange();
}

// Sets the frame, the range and the dialog's height for the selected field, then has the bounds
// worked out. On the early returns frame_ and bounds_ keep their former values.
void frmCountOptions::UpdateRange() {
    const std::optional<jet::Field> field = GetSelectedField();
    jet::Database* db = formOwner_ != nullptr ? formOwner_->DataBase() : nullptr;
    if (!chkGroupItems->isChecked() || !field || db == nullptr) {
        LeaveGroupingOut();
        return;
    }
    const auto [low, high] = db->FieldRange(field->TableName(), field->Name());
    if (low.isNull() || high.isNull()) {
        // No card holds a value of the field: there is nothing to group.
        const QSignalBlocker quiet(chkGroupItems);
        // With the signals blocked, unticking does not start UpdateRange again from inside itself.
        chkGroupItems->setChecked(false);
        chkGroupItems->setEnabled(false);
        LeaveGroupingOut();
        return;
    }
    // The stored column type decides the frame, not the field kind that cmbFieldList_Click tests.
    const bool dates = field->Type() == jet::JetType::Date;
    frame_ = dates ? 1 : 0;
    fmeDates->setVisible(dates);
    fmeNumbers->setVisible(!dates);
    if (dates) {
        // Only the years count for a date range: values from 12 March 2019 to 5 January 2023 give
        // 2019 and 2023.
        dataMin_ = low.toDateTime().date().year();
        dataMax_ = high.toDateTime().date().year();
    } else {
        dataMin_ = low.toDouble();
        dataMax_ = high.toDouble();
    }
    // The numbers frame makes the dialog 2055 + 1920 = 3975 twips high, which is 120 below the
    // frame's lower edge at 3855.
    SetInnerHeight((dates ? kDatesFrameHeight : kNumbersFrameHeight) + kRoomAboveFrame);
    RecalcGroups();
}

// Tries the strictest reading first and ends with one that gives a number in any case, so
// half-typed text can be worked with on every change.
double frmCountOptions::BoxNumber(const QString& text) {
    if (const std::optional<double> number = General::TextToNumber(text)) return *number;
    try {
        if (const std::optional<double> amount = General::TextToCurrency(text)) return *amount;
    } catch (const AppError&) {
        // beyond the range of money: read as it begins
    }
    return General::Val(text);
}

// Works in one of two directions. With typed values, start and size go in and the number of groups
// comes out into the label; otherwise the number in the label goes in and start and size come out
// into the boxes.
void frmCountOptions::RecalcGroups() {
    const int i = frame_;
    const bool years = i == 1;
    const QString format = GetFieldFormatString();
    if (chkSetValues[i]->isChecked()) {
        // dataMin_ takes no part here: the typed start stands in its place.
        bounds_ = CountGrouping::FromTyped(BoxNumber(txtMinValue[i]->text()),
                                           BoxNumber(txtSizeOfIntervals[i]->text()), dataMax_,
                                           format, years);
        lblNoOfGroups[i]->setText(QString::number(bounds_.NumberOfGroups));
        return;
    }
    bounds_ =
        CountGrouping::Propose(dataMin_, dataMax_, lblNoOfGroups[i]->text().toInt(), format, years);
    // The boxes show the proposal; writing them proposes nothing new.
    const QSignalBlocker quietMin(txtMinValue[i]);
    const QSignalBlocker quietSize(txtSizeOfIntervals[i]);
    // The text is shaped by the format, while bounds_ keeps what Propose returned. When the user
    // then ticks chkSetValues, start and size are read back from this text.
    txtMinValue[i]->setText(VbFormat(bounds_.MinValue, format));
    txtSizeOfIntervals[i]->setText(VbFormat(bounds_.SizeOfInterval, format));
}

void frmCountOptions::chkSetValues_Click(int i) {
    const bool manual = chkSetValues[i]->isChecked();
    // Groups by weekday or month have no number to choose, so in the dates frame the up-down
    // counts only for option 2, the years.
    const bool counts = i == 0 || DateGroup() == 2;
    lblGroups[i]->setEnabled(!manual && counts);
    lblNoOfGroups[i]->setEnabled(!manual && counts);
    UpDown[i]->setEnabled(!manual && counts);
    lblSizeOfIntervals[i]->setEnabled(manual);
    txtMinValue[i]->setEnabled(manual);
    txtSizeOfIntervals[i]->setEnabled(manual);
    // Ticking works out the number from the boxes, unticking proposes anew from the number in the
    // label.
    UpdateRange();
}

void frmCountOptions::optGroupDate_Click() {
    const bool year = DateGroup() == 2;
    // Unticking a ticked box runs chkSetValues_Click(1) at once, before the lines below set the
    // final state of the number controls.
    if (!year) chkSetValues[1]->setChecked(false);
    chkSetValues[1]->setEnabled(year);
    const bool counts = year && !chkSetValues[1]->isChecked();
    lblGroups[1]->setEnabled(counts);
    lblNoOfGroups[1]->setEnabled(counts);
    UpDown[1]->setEnabled(counts);
}

void frmCountOptions::UpDown_Change(int i) {
    // dataMin_ and dataMax_ belong to the frame in use, so a change in the other frame must not be
    // worked out with them.
    if (i == frame_) RecalcGroups();
}

void frmCountOptions::txtValues_Change(int i) {
    if (i == frame_ && chkSetValues[i]->isChecked()) RecalcGroups();
}

// Only a typed size that will really be used is tested: grouping on, number ranges or years, and
// chkSetValues ticked. A size of 0 or -2 is then refused and the box is selected for retyping.
bool frmCountOptions::CheckTypedSize() {
    const int i = frame_;
    const bool grouping = chkGroupItems->isChecked() && (i == 0 || DateGroup() == 2);
    if (!grouping || !chkSetValues[i]->isChecked()) return true;
    if (BoxNumber(txtSizeOfIntervals[i]->text()) > 0) return true;
    MessageBox::Show(this, QString::fromLatin1(kTypedSizeRefused), MessageBox::kExclamation);
    txtSizeOfIntervals[i]->setFocus();
    txtSizeOfIntervals[i]->selectAll();
    return false;
}

void frmCountOptions::cmdOK_Click() {
    if (!CheckTypedSize()) return;
    // The owner reads the options before the dialog closes; a refused size has already returned
    // and leaves it open.
    if (formOwner_ != nullptr) formOwner_->ReadCountOptions();
    accept();
}

void frmCountOptions::cmdApply_Click() {
    if (!CheckTypedSize()) return;
    if (formOwner_ != nullptr) formOwner_->ReadCountOptions();
}

// The owner is not called, but what an earlier Apply handed over stays in force, and the controls
// keep their present values.
void frmCountOptions::cmdCancel_Click() {
    reject();
}

bool frmCountOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The number boxes take digits, "-" and "." only.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys without text, such as the arrows, and control characters, such as Backspace, pass
        // through. The code is capped before the cast to 16 bits: 65297 would turn into -239, but
        // goes in as 32767.
        if (!text.isEmpty() && text[0].isPrint() &&
            General::FilterKey(static_cast<int16_t>(std::min<int>(text[0].unicode(), 0x7fff)),
                               QStringLiteral("R")) == 0) {
            // FilterKey answered 0, so the key is swallowed and the box does not see it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
