// Design mode: the card file held exclusively while the fields are placed by dragging, new
// fields dropped from the edit-fields palette, fields deleted and given another kind, the
// selection box, and the palette following the active card window.
#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

#include "cards/model/CardFile.h"
#include "cards/model/FieldDesign.h"
#include "cards/model/FieldKind.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmEditFields.h"
#include "cards/windows/frmRecordia.h"
#include "platform/base/AppError.h"
#include "platform/controls/ControlDrag.h"
#include "platform/controls/DateTimePicker.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/JetType.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"
#include "platform/resources/InterfaceTexts.h"

using namespace RecordiaSupport;

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int32_t kFieldLabelText = 862;

QPoint ToTwips(const QPoint& pixels) {
    return pixels * kTwipsPerPixel;
}

void SetGeometryProperty(const jet::Properties& properties, const char* name, int twips) {
    CardFile::SetProperty(properties, QLatin1String(name),
                          QVariant::fromValue(static_cast<float>(twips)));
}

// The window takes controls dragged in design mode, nothing else.
void AcceptControls(bool designMode, QDragMoveEvent* event) {
    if (designMode && ControlDrag::SourceOf(event->mimeData()) != nullptr) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void WriteLabelGeometry(const jet::Properties& properties, const QRect& label) {
    SetGeometryProperty(properties, "LabelLeft", label.left());
    SetGeometryProperty(properties, "LabelTop", label.top());
    SetGeometryProperty(properties, "LabelWidth", label.width());
    SetGeometryProperty(properties, "LabelHeight", label.height());
}

}  // namespace

// Entering and leaving -----------------------------------------------------------------------

// The palette is the program's one, made by the window factory.
void frmRecordia::EditFields() {
    if (designMode_) return;
    auto* palette = satellites_.Window<frmEditFields>(Satellite::EditFields);
    if (palette == nullptr || !SetEditMode(true)) return;
    myEditFieldsForm_ = palette;
    connect(palette, &frmEditFields::EndEditing, this,
            [this] { RunGuarded(this, [this] { SetEditMode(false); }); });
    satellites_.ShowModeless(Satellite::EditFields);
    palette->SetCurrentDatabase(this);
}

// The exclusive hold comes first: while another window or program has the file, nothing
// changes. The card set stays closed for the whole of design mode, and the queries applied
// before are released, since the fields they name may change.
bool frmRecordia::SetEditMode(bool flag) {
    if (flag == designMode_) return true;
    jet::Database* db = DataBase();
    if (db == nullptr) return false;
    if (flag) {
        try {
            db->Reopen(jet::Database::Mode::Exclusive);
        } catch (const AppError& error) {
            MessageBox::Show(DialogParent(this),
                             QStringLiteral("The fields of %1 cannot be changed now: %2")
                                 .arg(cardFileTitle_, error.Description()),
                             MessageBox::kExclamation);
            return false;
        }
        if (!SettlePendingCard()) {
            db->Reopen(jet::Database::Mode::Shared);
            return false;
        }
    } else {
        try {
            db->Reopen(jet::Database::Mode::Shared);
        } catch (const AppError& error) {
            MessageBox::Show(DialogParent(this), error.Description(), MessageBox::kExclamation);
        }
    }
    designMode_ = flag;
    recordShown_ = !flag;
    for (QMenu* menu : {FileMenu, RecordMenu, EditMenu, ViewMenu, DataMenu})
        menu->menuAction()->setEnabled(!flag);
    dbToolbar->setEnabled(!flag);
    setAcceptDrops(flag);  // the controls dragged in design mode
    FollowActiveWindow(flag);
    if (flag) {
        bool released = false;
        for (tbQuery& query : queries_) {
            released = released || query.Applied();
            query.SetApplied(false);
        }
        if (released) emit QueriesChanged();
        CloseMainRecordSet();
        ReloadFields();
    } else {
        DetachEditFields();
        OpenMainRecordSet();
        CreateFieldControls();
        // The find view keeps the size the user gave the window while placing fields.
        const QSize kept = size();
        ApplyViewLayout();  // the first card (a blank one in an empty file) and the counts
        if (IsInNormalState()) {
            SetClientTwips(QSize(static_cast<int>(Twips(kept.width())),
                                 static_cast<int>(Twips(kept.height()))));
        }
    }
    return true;
}

// While the window designs, the palette serves it whenever it is the active card window.
void frmRecordia::FollowActiveWindow(bool follow) {
    disconnect(activationWatch_);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!follow || sub == nullptr || sub->mdiArea() == nullptr) return;
    activationWatch_ = connect(sub->mdiArea(), &QMdiArea::subWindowActivated, this,
                               [this, sub](QMdiSubWindow* active) {
                                   if (!myEditFieldsForm_ || active == nullptr) return;
                                   if (active == sub) {
                                       myEditFieldsForm_->SetCurrentDatabase(this);
                                   } else if (myEditFieldsForm_->CurrentDatabase() == this) {
                                       myEditFieldsForm_->SetCurrentDatabase(nullptr);
                                   }
                               });
}

// A window that leaves design mode, or goes while in it, lets the palette go.
void frmRecordia::DetachEditFields() {
    disconnect(activationWatch_);
    if (!myEditFieldsForm_) return;
    disconnect(myEditFieldsForm_, &frmEditFields::EndEditing, this, nullptr);
    if (myEditFieldsForm_->CurrentDatabase() == this)
        myEditFieldsForm_->SetCurrentDatabase(nullptr);
    myEditFieldsForm_ = nullptr;
}

// The controls are built from the card table for design work and show a blank new card, with
// the number of cards beside the record box; the card set is open only while they are filled,
// so nothing can be typed. A blank card and the count need no order: the set opens in the
// card-name order, which its index gives without sorting, whatever order the window keeps.
void frmRecordia::ReloadFields() {
    try {
        if (cardFile_) {
            cardSet_.Open(cardFile_->DataBase(), queries_, QStringLiteral("CardName"), 0);
            emit CardSetOpened();
            cardSet_.Cards()->AddNew();
        }
    } catch (const AppError&) {
        CloseMainRecordSet();  // the controls show no card and no count
    }
    CreateFieldControls();
    txtName->setReadOnly(true);
    txtFreeText->SetLocked(true);
    for (LimitedLineEdit* box : txtKeyWord) box->setReadOnly(true);
    for (qsizetype i = 1; i < txtField.size(); ++i) txtField[i]->setReadOnly(true);
    ShowFieldControls(viewType_ == 4);
    const auto closed = qScopeGuard([this] { CloseMainRecordSet(); });
    GetRecordData();
}

// Dragging and dropping ----------------------------------------------------------------------

void frmRecordia::BeginFieldDrag(QWidget* control, const QMouseEvent* press) {
    SelectFieldControl(control);
    control->setFocus(Qt::MouseFocusReason);
    ControlDrag::Start(control, press->position().toPoint(), press->button());
}

void frmRecordia::dragEnterEvent(QDragEnterEvent* event) {
    AcceptControls(designMode_, event);
}

void frmRecordia::dragMoveEvent(QDragMoveEvent* event) {
    AcceptControls(designMode_, event);
}

// A drop counts on the window's background, on a field control or on a field's label, at the
// window point it was made; on the card's other controls it does nothing.
void frmRecordia::dropEvent(QDropEvent* event) {
    QWidget* source = ControlDrag::SourceOf(event->mimeData());
    if (source == nullptr) {
        event->ignore();
        return;
    }
    const QPoint point = event->position().toPoint();
    QWidget* hit = childAt(point);
    while (hit != nullptr && hit->parentWidget() != this) hit = hit->parentWidget();
    const bool fieldLabel = lblFieldLabel.indexOf(qobject_cast<QLabel*>(hit)) > 0;
    if (hit != nullptr && !fieldLabel && !IsUserFieldControl(hit)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    RunGuarded(this, [&] {
        DropFieldControl(source, ToTwips(point),
                         ToTwips(ControlDrag::GrabPointOf(event->mimeData())));
    });
}

void frmRecordia::DropFieldControl(QWidget* source, const QPoint& twips, const QPoint& grab) {
    if (designMode_) {
        const QPoint corner = FieldDesign::SnapToGrid(twips, grab);
        const FieldDesign::NewField* created = FieldDesign::NewFieldFrom(source->objectName());
        if (created != nullptr && qobject_cast<frmEditFields*>(source->window()) != nullptr) {
            AddNewField(*created, corner);
        } else if (IsUserFieldControl(source)) {
            MoveField(source, corner);
        }
        // A control of another card window, or anything else, is not this window's to place.
    }
    update();
}

// The column and all its properties are written in one transaction: a failure leaves the
// table, the layout and the numbers of the names as they were.
void frmRecordia::AddNewField(const FieldDesign::NewField& created, const QPoint& corner) {
    const int32_t highest = created.Kind == FieldKind::kWebAddress   ? highestURLNumber_
                            : created.Kind == FieldKind::kLinkedFile ? highestResourceNumber_
                                                                     : highestFieldNumber_;
    const QString name = FieldDesign::NewFieldName(created, highest);
    try {
        jet::Transaction transaction(*DataBase());
        jet::TableDef table = MainTableDef();
        const jet::Field field = table.AppendField(CardFile::ColumnSpecFor(name, created.Kind));
        const jet::Properties properties = field.FieldProperties();
        SetFieldType(field, created.Kind);
        if (created.Labelled) SetFieldLabel(field, General::LoadResText(kFieldLabelText));
        if (created.LabelControl)
            WriteLabelGeometry(properties, FieldDesign::StandardLabel(corner));
        SetGeometryProperty(properties, "FieldLeft", corner.x());
        SetGeometryProperty(properties, "FieldTop", corner.y());
        SetGeometryProperty(properties, "FieldWidth", created.Size.width());
        SetGeometryProperty(properties, "FieldHeight", created.Size.height());
        CardFile::SetProperty(properties, QStringLiteral("FieldVisible"), true);
        transaction.Commit();
    } catch (const AppError& error) {
        MessageBox::Show(
            DialogParent(this),
            QStringLiteral("The field %1 could not be added.\n%2").arg(name, error.Description()),
            MessageBox::kExclamation);
        return;
    }
    ReloadFields();
}

// The field keeps its width as stored unless the control shows another; a field with a label
// control gets the standard label place beside its new one.
void frmRecordia::MoveField(QWidget* control, const QPoint& corner) {
    const jet::Field field = MainField(General::Tag(control).toInt() - 1);
    const jet::Properties properties = field.FieldProperties();
    const int stored =
        qRound(CardFile::GetProperty(properties, QStringLiteral("FieldWidth")).toDouble());
    const int width =
        stored > 0 && Px(stored) == control->width() ? stored : control->width() * kTwipsPerPixel;
    const qsizetype box = txtField.indexOf(qobject_cast<LimitedLineEdit*>(control));
    const bool labelled = box > 0 || qobject_cast<DateTimePicker*>(control) != nullptr;
    const QRect label = FieldDesign::StandardLabel(corner);
    {
        jet::Transaction transaction(*DataBase());
        SetGeometryProperty(properties, "FieldLeft", corner.x());
        SetGeometryProperty(properties, "FieldTop", corner.y());
        SetGeometryProperty(properties, "FieldWidth", width);
        SetGeometryProperty(properties, "FieldHeight", control->height() * kTwipsPerPixel);
        if (labelled) WriteLabelGeometry(properties, label);
        transaction.Commit();
    }
    control->move(Px(corner.x()), Px(corner.y()));
    if (labelled && box > 0 && box < lblFieldLabel.size())
        lblFieldLabel[box]->move(Px(label.left()), Px(label.top()));
}

bool frmRecordia::IsUserFieldControl(const QWidget* control) const {
    if (control == nullptr || !DataControls.contains(const_cast<QWidget*>(control))) return false;
    return control != txtName && control != txtFreeText && control != picPicture &&
           std::find(std::begin(txtKeyWord), std::end(txtKeyWord), control) == std::end(txtKeyWord);
}

// Selecting ----------------------------------------------------------------------------------

void frmRecordia::mousePressEvent(QMouseEvent* event) {
    if (designMode_) SelectFieldControl(nullptr);  // a click on the background
    QWidget::mousePressEvent(event);
}

// The selection box: a one-pixel blue outline just outside the selected control.
void frmRecordia::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!selectedControl_) return;
    const QRect control = selectedControl_->geometry();
    const QRect box = Px(FieldDesign::SelectionBox(
        QRect(ToTwips(control.topLeft()), control.size() * kTwipsPerPixel)));
    QPainter painter(this);
    painter.setPen(QPen(QColor(0, 0, 255), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

// Deleting and retyping ---------------------------------------------------------------------

void frmRecordia::DeleteField(QWidget* control) {
    if (!designMode_ || !IsUserFieldControl(control)) return;
    const int answer = MessageBox::Show(
        DialogParent(this),
        QStringLiteral("Are you sure you want to delete this field,\r\nThis operation cannot be "
                       "undone?"),
        MessageBox::kYesNo | MessageBox::kQuestion, QStringLiteral("Delete Field"));
    if (answer != MessageBox::kYes) return;
    const QString name = MainField(General::Tag(control).toInt() - 1).Name();
    MainTableDef().DeleteField(name);
    ForgetSortField(name);
    ReloadFields();
}

// Cards ordered by a field that is deleted or given another kind go back to the card-name
// order, ascending.
void frmRecordia::ForgetSortField(const QString& fieldName) {
    if (sortField_.compare(fieldName, Qt::CaseInsensitive) != 0) return;
    sortField_ = QStringLiteral("CardName");
    sortOrder_ = 0;
}

// The column, its kind and its format change in one transaction, and only when the user
// agrees; the file stays held exclusively throughout. A column AlterTempField left behind by
// an interrupted change of another program goes first.
bool frmRecordia::AlterFieldType(const QString& fieldName, int32_t newKind, int textSize) {
    if (!designMode_) return false;
    const jet::Field field = MainTableDef().FieldByName(fieldName);
    if (FieldType(field) == newKind) return false;
    const jet::JetType type = jet::JetTypeFromName(FieldKind::TypeName(newKind));
    if (type == jet::JetType::None) throw jet::MakeError(jet::Error::kInvalidDataType, fieldName);
    const int answer =
        MessageBox::Show(DialogParent(this),
                         General::LoadResText(991) + QLatin1Char('\r') + General::LoadResText(992),
                         MessageBox::kYesNo | MessageBox::kQuestion);
    if (answer != MessageBox::kYes) return false;
    try {
        jet::Transaction transaction(*DataBase());
        jet::TableDef table = MainTableDef();
        if (table.HasField(QStringLiteral("AlterTempField")))
            table.DeleteField(QStringLiteral("AlterTempField"));
        table.ChangeFieldType(fieldName, type, textSize);
        SetFieldType(field, newKind);
        SetFieldFormat(field, FieldKind::DefaultFormat(newKind));
        transaction.Commit();
        ForgetSortField(fieldName);
    } catch (const AppError& error) {
        MessageBox::Show(DialogParent(this),
                         QStringLiteral("The kind of the field could not be changed.\n%1")
                             .arg(error.Description()),
                         MessageBox::kExclamation);
        return false;
    }
    ReloadFields();
    return true;
}

frmEditFields* frmRecordia::EditFieldsForm() const {
    return myEditFieldsForm_;
}
