// The card window's counting: the count window's tally rebuilt from the card set, the count
// field chosen by a click with a modifier or through the count options, and Make Graph.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include "cards/model/CardFile.h"
#include "cards/model/CountTarget.h"
#include "cards/model/FieldKind.h"
#include "cards/model/FieldValues.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmCount.h"
#include "cards/windows/frmCountOptions.h"
#include "cards/windows/frmRecordia.h"
#include "chart/engine/Graph.h"
#include "frame/Documents.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

namespace {

// The number in this text is fixed, while MakeCountGraph cuts off at Graph::kRows; a change to one
// needs a change to the other.
const char* const kTooManyItems =
    "A graph holds 256 items at most: the first 256 of the items selected were sent to it.";

// A click with Shift, Ctrl or Alt on a field's control makes that field the count field,
// once the click has had its own effect.
class CountClickFilter : public QObject {
  public:
    // The window is also the QObject parent, so it owns the filter and window_ can be a plain
    // pointer.
    explicit CountClickFilter(frmRecordia& window) : QObject(&window), window_(&window) {}

  protected:
    // Each path returns false, so the press still reaches the control. The filter only notes the
    // modifiers and leaves the work to SetCountField.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress || window_->DesignMode()) return false;
        const Qt::KeyboardModifiers held =
            static_cast<QMouseEvent*>(event)->modifiers() &
            (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (held == Qt::NoModifier) return false;
        // The field's own control: the picker for a press on one of its parts.
        auto* control = qobject_cast<QWidget*>(watched);
        while (control != nullptr && !window_->DataControls.contains(control)) {
            control = control->parentWidget();
        }
        if (control == nullptr) return false;
        // Tags count from 1 and field ordinals from 0: a control tagged 3 stands for the field
        // with ordinal 2.
        const int ordinal = General::Tag(control).toInt() - 1;
        QPointer<frmRecordia> window = window_;
        // A zero timer fires once control is back in the event loop, after the press has been
        // handled. The modifiers are captured now because the keys may be up by then, and a window
        // destroyed in the meantime gets no call.
        QTimer::singleShot(0, window_, [window, ordinal, held] {
            if (window) RunGuarded(window, [&] { window->SetCountField(ordinal, held); });
        });
        return false;
    }

  private:
    frmRecordia* window_;
};

}  // namespace

frmCount* frmRecordia::CountForm() {
    // Read before Window is called, which may create the window; asked afterwards, the test could
    // not tell a new window from an old one, and the connection below would be made again at each
    // call.
    const bool made = satellites_.Existing(Satellite::Count) == nullptr;
    frmCount* count = satellites_.Window<frmCount>(Satellite::Count);
    if (made && count != nullptr) {
        count->SetFormOwner(this);
        // QObject emits destroyed from its own destructor, when the frmCount part is already gone,
        // so the handler may compare the address but not call into the window. The comparison
        // leaves a different count target in place.
        connect(count, &QObject::destroyed, this, [this, count] {
            if (countWindow_ == static_cast<CountTarget*>(count)) countWindow_ = nullptr;
        });
        SetCountWindow(count);
    }
    return count;
}

// Puts the recount off while the tally belongs to the window's own count form and that form is
// hidden. countStale_ then stays set until RebuildKeywordCount clears it, and ApplyCountChanges
// does nothing meanwhile. A count target other than the own form is rebuilt at once.
void frmRecordia::RefreshKeywordCount() {
    if (countWindow_ == nullptr) CountForm();
    const auto* own = satellites_.Existing<frmCount>(Satellite::Count);
    const bool hidden =
        own != nullptr && countWindow_ == static_cast<const CountTarget*>(own) && !own->isVisible();
    if (!hidden) return RebuildKeywordCount();
    countStale_ = true;
    if (const jet::Recordset* cards = MainTable();
        cards != nullptr && cards->EditMode() == jet::Recordset::kEditNone) {
        GetRecordData();
    }
}

void frmRecordia::RebuildKeywordCount() {
    countStale_ = false;
    const int ordinal = cardSet_.CountField();
    if (ordinal < 0) return;  // a card file without user fields: nothing changes
    // CountForm is called for its side effect: a newly made form is handed to SetCountWindow. The
    // pointer is tested again because the form may not have been made.
    if (countWindow_ == nullptr) CountForm();
    if (countWindow_ == nullptr) return;
    CountTarget& count = *countWindow_;
    // The find view tallies one user field, with the data type set to suit it; the other views
    // tally the keywords of the cards.
    if (viewType_ == kCardFindView) {
        count.SetDataType(FieldKind::CountDataType(FieldType(MainField(ordinal))));
        count.Clear();
        CountFieldValues(count, ordinal);
    } else {
        count.ClearForKeywords();
        CountKeywords(count);
    }
    count.SortKeywords();
    count.RefreshList();
    // The count reads the file without moving: the card shown is refreshed only when nothing
    // typed into it waits to be saved.
    if (const jet::Recordset* cards = MainTable();
        cards != nullptr && cards->EditMode() == jet::Recordset::kEditNone) {
        GetRecordData();
    }
}

// The counts of a card just stored: its old values out, its new ones in.
void frmRecordia::ApplyCountChanges(const std::vector<CountChange>& changes) {
    // A stale tally is rebuilt from the file as a whole, so single changes to it would be wasted.
    if (countWindow_ == nullptr || changes.empty() || countStale_) return;
    for (const CountChange& change : changes) {
        // A change that carries a value goes in or out as a value, the rest as text. A number
        // altered from 5 to 7 can thus arrive as a removal of 5 and an addition of 7; sorting and
        // redrawing wait until the whole list is through.
        if (change.Value.isValid() && !change.Value.isNull()) {
            if (change.Add) {
                countWindow_->AddValue(change.Value, change.Text);
            } else {
                countWindow_->RemoveValue(change.Value, change.Text);
            }
        } else if (change.Add) {
            countWindow_->AddItem(change.Text, change.Split);
        } else {
            countWindow_->RemoveItem(change.Text, change.Split);
        }
    }
    countWindow_->SortKeywords();
    countWindow_->RefreshList();
}

void frmRecordia::CountFieldValues(CountTarget& count, int ordinal) {
    const jet::Recordset* cards = MainTable();
    if (cards == nullptr) return;
    const jet::Field field = MainField(ordinal);
    const int32_t kind = FieldType(field);
    const QString format = FieldFormat(field);
    // The range test relies on the kinds from kWholeNumber to kDateTime being numbered without a
    // gap for others: a text kind numbered between them would be counted as a value.
    const bool valued = kind >= FieldKind::kWholeNumber && kind <= FieldKind::kDateTime;
    // Formatting each value costs time on a large file, so the display text is made only when the
    // target asks for it.
    const bool shown = count.NeedsText();
    for (const QVariant& value : cards->FieldValues(ordinal)) {
        // A card with nothing stored in the field adds nothing to the tally.
        if (value.isNull()) continue;
        if (valued) {
            count.AddValue(value, shown ? FieldValues::DisplayText(value, format) : QString());
        } else {
            count.AddItem(FieldValues::FieldString(value), true);
        }
    }
}

void frmRecordia::CountKeywords(CountTarget& count) {
    const jet::Recordset* cards = MainTable();
    if (cards == nullptr || !keywordTable_) return;
    // The dictionary read once: a slot whose number it lacks counts nothing.
    QHash<qint64, QString> keywords;
    {
        // The inner block lets the dictionary's recordset go before the cards are read. Both
        // columns come from that one recordset, so entry i of ids belongs to entry i of texts.
        auto dictionary = DataBase()->OpenDynaset(CardFile::kKeywordTable);
        const std::vector<QVariant> ids =
            dictionary->FieldValues(dictionary->FieldIndex(QStringLiteral("KeyID")));
        const std::vector<QVariant> texts =
            dictionary->FieldValues(dictionary->FieldIndex(QStringLiteral("KeyText")));
        for (size_t i = 0; i < ids.size(); ++i)
            keywords.insert(ids[i].toLongLong(), texts[i].toString());
    }
    // One vector for each keyword slot, all from the same recordset and so of equal length; this
    // is why the first one's size can bound the rows of all six.
    std::vector<std::vector<QVariant>> columns;
    for (int k = 1; k <= 6; ++k) {
        columns.push_back(
            cards->FieldValues(cards->FieldIndex(QStringLiteral("Keyword%1").arg(k))));
    }
    for (size_t row = 0; row < columns.front().size(); ++row) {
        for (const std::vector<QVariant>& slot : columns) {
            // Empty slots are passed over: a card with only Keyword1 and Keyword2 filled adds two
            // items.
            if (slot[row].isNull()) continue;
            count.AddItem(keywords.value(slot[row].toLongLong()), false);
        }
    }
}

void frmRecordia::ShowCountOptions() {
    auto* options = satellites_.Window<frmCountOptions>(Satellite::CountOptions);
    frmCount* count = CountForm();
    if (options == nullptr || count == nullptr) return;
    frmCountOptions& dialog = *options;
    dialog.SetFormOwner(this);
    {
        // Filling an empty combo box makes its first row current. The blocker keeps that from the
        // handlers, and the reset to -1 makes the later choice a real change, so that it signals
        // even for row 0.
        const QSignalBlocker quiet(dialog.cmbFieldList);
        dialog.cmbFieldList->clear();
        BuildFieldList(dialog.cmbFieldList);
        dialog.cmbFieldList->setCurrentIndex(-1);
    }
    // Choosing the row and ticking the box run the dialog's own handlers.
    const int row = dialog.cmbFieldList->findData(CountField());
    dialog.cmbFieldList->setCurrentIndex(row >= 0 ? row : 0);
    dialog.chkGroupItems->setChecked(count->Group());
    satellites_.ShowModal(Satellite::CountOptions);
}

void frmRecordia::ReadCountOptions() {
    auto* options = satellites_.Existing<frmCountOptions>(Satellite::CountOptions);
    frmCount* count = CountForm();
    if (options == nullptr || count == nullptr) return;
    frmCountOptions& dialog = *options;
    const int row = dialog.cmbFieldList->currentIndex();
    if (row < 0) return;  // a file without user fields has no field to count
    // The ordinal is taken from the row's data, since a list position need not equal a field's
    // ordinal.
    const int ordinal = dialog.cmbFieldList->itemData(row).toInt();
    cardSet_.SetCountField(ordinal);
    count->SetGroup(dialog.chkGroupItems->isChecked());
    if (count->Group()) {
        const jet::Field field = MainField(ordinal);
        // The dialog has separate group-count labels: index 1 is read for a date field, index 0
        // for any other type.
        const int frame = field.Type() == jet::JetType::Date ? 1 : 0;
        count->SetNumberOfGroups(dialog.lblNoOfGroups[frame]->text().toInt());
        count->SetDateGroup(dialog.DateGroup());
        count->SetBottomOfRange(dialog.MinValue());
        count->SetSizeOfInterval(dialog.SizeOfInterval());
        count->SetNumberOfDecimalPlaces(dialog.NumberOfDecimalPlaces());
        count->SetFormatString(FieldFormat(field));
        count->SetShowZeroCounts(true);
    }
    RebuildKeywordCount();
}

// Ctrl on another field switches the count to it and recounts; Shift does the same and then opens
// the options. On the field already counted, Shift only opens the options and Ctrl or Alt changes
// nothing.
void frmRecordia::SetCountField(int ordinal, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held != Qt::NoModifier && ordinal != CountField()) {
        cardSet_.SetCountField(ordinal);
        // Grouping is switched off because its ranges were chosen for the field counted before.
        if (frmCount* count = CountForm()) count->SetGroup(false);
        RebuildKeywordCount();
    }
    if (modifiers & Qt::ShiftModifier) ShowCountOptions();
}

void frmRecordia::WatchCountClicks(QWidget* control) {
    const bool counted = qobject_cast<DateTimePicker*>(control) != nullptr ||
                         qobject_cast<QCheckBox*>(control) != nullptr ||
                         qobject_cast<LimitedLineEdit*>(control) != nullptr;
    if (!counted) return;
    // One filter serves all the controls and is made at the first need.
    if (countClicks_ == nullptr) countClicks_ = new CountClickFilter(*this);
    control->installEventFilter(countClicks_);
    // A press on a child widget goes to that child first, so the parts are watched too. Only parts
    // that exist at this call are covered.
    for (QWidget* part : control->findChildren<QWidget*>()) part->installEventFilter(countClicks_);
}

void frmRecordia::MakeCountGraph() {
    frmCount* count = satellites_.Existing<frmCount>(Satellite::Count);
    bool selected = false;
    // A hidden count window is treated as having no selection, and the user is then shown the
    // window to choose in.
    if (count != nullptr && count->isVisible()) {
        for (int32_t row = 0; row < count->ListCount() && !selected; ++row)
            selected = count->Selected(row);
    }
    QWidget* parent = RecordiaSupport::DialogParent(this);
    if (!selected) {
        MessageBox::Show(parent,
                         General::LoadResText(848) + QStringLiteral("\r\n") +
                             General::LoadResText(849) + QStringLiteral("\r\n") +
                             General::LoadResText(850),
                         MessageBox::kInformation);
        ShowCountWindow();
        return;
    }
    const int32_t slot = General::OpenDocumentWindow(kGraphPlotter, QString());
    ToolWindow* plotter = General::Documents[static_cast<size_t>(slot)].Form;
    Graph* graph = plotter != nullptr ? plotter->GraphObject() : nullptr;
    if (graph == nullptr) return;
    if (count->Grouped()) graph->SetBarChartType(2);
    int32_t item = 0;
    bool more = false;
    for (int32_t row = 0; row < count->ListCount(); ++row) {
        if (!count->Selected(row)) continue;
        // Tested before writing, so the flag is set only by a selected row beyond the limit: with
        // a limit of 256, exactly 256 selected rows give no message, while the 257th ends the
        // loop.
        if (item == Graph::kRows) {
            more = true;
            break;
        }
        // Selected rows are packed together: list rows 2, 5 and 9 become graph rows 0, 1 and 2,
        // with the text in column 0 and the count in column 1.
        graph->SetData(item, 0, count->ItemText(row));
        graph->SetData(item, 1, count->ItemCount(row));
        ++item;
    }
    plotter->GetDataFromGraphObject();
    // The rows go; the tally stays. The button shows that the window is no longer there.
    count->CloseList();
    Buttons[12]->setChecked(false);
    if (more)
        MessageBox::Show(parent, QString::fromLatin1(kTooManyItems), MessageBox::kInformation);
}

// Returns an empty string when there is no count window or no count field. Otherwise the count
// window builds the condition, given the field's name, kind and Jet type.
QString frmRecordia::CountItemCondition(const QString& item) {
    const frmCount* count = satellites_.Existing<frmCount>(Satellite::Count);
    if (count == nullptr || CountField() < 0) return {};
    const jet::Field field = MainField(CountField());
    return count->ItemCondition(item, {field.Name(), FieldType(field), field.Type()});
}
