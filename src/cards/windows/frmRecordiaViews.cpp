// The card window's three views, its size and its caption.
#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScreen>
#include <QToolBar>

#include "cards/model/CardFile.h"
#include "cards/model/CardLayout.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "frame/Documents.h"
#include "platform/base/AppError.h"
#include "platform/controls/LimitedLineEdit.h"
#include "platform/controls/RichTextBox.h"
#include "platform/jet/Recordset.h"
#include "platform/pictures/ToolbarImages.h"
#include "platform/resources/InterfaceTexts.h"

using namespace RecordiaSupport;

namespace {

constexpr int kPictureView = 2;
constexpr int kCardView = 3;
constexpr int kFindView = 4;
constexpr const char* kLabelShown = "tabulonFieldVisible";

bool IsFixedControl(const frmRecordia& window, const QWidget* control) {
    if (control == window.txtName || control == window.txtFreeText ||
        control == window.picPicture) {
        return true;
    }
    return std::find(std::begin(window.txtKeyWord), std::end(window.txtKeyWord), control) !=
           std::end(window.txtKeyWord);
}

}  // namespace

// The card being edited is stored first, as a move to another card does; when it cannot be,
// the window keeps its view and what was typed. A new card stored so is the card the new view
// shows, wherever it sorts.
void frmRecordia::SetView(int32_t view) {
    jet::Recordset* cards = MainTable();
    const bool adding = cards != nullptr && cards->EditMode() == jet::Recordset::kEditAdd;
    const int64_t storedBefore = adding ? cards->LastModified() : 0;
    if (!SettlePendingCard(UnnamedCard::Keep)) {
        CheckViewItem();
        return;
    }
    if (adding && cards->LastModified() != storedBefore) {
        try {
            cards->SetBookmark(cards->LastModified());
        } catch (const AppError&) {
            // Deleted at once by another user: the view shows where the card set stands.
        }
    }
    viewType_ = CardLayout::ViewFor(view).Code;
    if (DocumentSlot* slot = General::SlotOf(*this)) slot->DocType = viewType_;
    ApplyViewLayout();
}

void frmRecordia::ApplyViewLayout() {
    const CardLayout::View& view = CardLayout::ViewFor(viewType_);
    try {
        // The icon comes before the new size: for a moment after a resize the sub-window draws
        // its title bar as it was at the resize, and would show the icon of the view left.
        setWindowIcon(General::DocumentIcon(viewType_));
        if (parentWidget() != nullptr) parentWidget()->setWindowIcon(windowIcon());
        QString caption = QLatin1String(view.CaptionPrefix) + cardFileTitle_;
        if (readOnlyFile_) caption += QLatin1Char(' ') + General::LoadResText(1082);
        SetCaption(caption);
        // The library is made again, for the keywords of this view, when next shown.
        UnloadCompanion(Satellite::PictureLibrary);
        for (int k = 0; k < 6; ++k) {
            picKeyPicture[k]->setVisible(viewType_ == kPictureView);
            lblKeyPicture[k]->setVisible(viewType_ == kPictureView);
            txtKeyWord[k]->setVisible(viewType_ == kCardView);
        }
        lblKeyPictures->setVisible(viewType_ == kPictureView);
        lblKeyWords->setVisible(viewType_ == kCardView);
        ShowFieldControls(viewType_ == kFindView);
        CheckViewItem();
        if (viewType_ == kFindView) {
            // Fields placed beyond the size stored for the view (in a maximised window) show.
            const QSize room = RoomTwips();
            SetClientTwips(CardLayout::FindViewClient(TableProperty(QStringLiteral("FormWidth")),
                                                      TableProperty(QStringLiteral("FormHeight")),
                                                      room)
                               .expandedTo(FieldsExtentTwips().boundedTo(room)));
        } else {
            SetClientTwips(view.Client);
        }
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && IsInNormalState())
            KeepInsideFrame(*sub);
    } catch (const AppError&) {
        // The layout ends where it failed; the card is still shown below.
    }
    try {
        jet::Recordset* cards = MainTable();
        if (cards != nullptr && cards->RecordCount() == 0 && !readOnlyFile_) cards->AddNew();
        RefreshKeywordCount();
    } catch (const AppError&) {
    }
    // Shown in every case, also for a file without a count field.
    try {
        GetRecordData();
    } catch (const AppError&) {
    }
    UpdateCommands();
}

// The View menu's check mark on the current view.
void frmRecordia::CheckViewItem() {
    const int item = CardLayout::ViewFor(viewType_).MenuItem;
    for (int i = 0; i <= 2; ++i) SubViewMenu[i]->setChecked(i == item);
}

// The user fields and their labels show in the find view only, each when its field is marked
// visible.
void frmRecordia::ShowFieldControls(bool show) {
    for (QWidget* control : DataControls) {
        if (IsFixedControl(*this, control)) continue;
        bool visible = false;
        if (show) {
            const jet::Field field = MainField(General::Tag(control).toInt() - 1);
            visible = CardFile::GetProperty(field.FieldProperties(), QStringLiteral("FieldVisible"))
                          .toBool();
        }
        control->setVisible(visible);
    }
    for (qsizetype i = 1; i < lblFieldLabel.size(); ++i)
        lblFieldLabel[i]->setVisible(show && lblFieldLabel[i]->property(kLabelShown).toBool());
}

QSize frmRecordia::RoomTwips() const {
    QSize room;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && sub->mdiArea()) {
        const QSize frame = sub->size() - size();
        room = sub->mdiArea()->viewport()->size() - frame;
    } else if (const QScreen* screen = this->screen()) {
        room = screen->availableGeometry().size();
    }
    return {static_cast<int>(Twips(room.width())), static_cast<int>(Twips(room.height()))};
}

// The room the shown user fields and their labels take, with a margin.
QSize frmRecordia::FieldsExtentTwips() const {
    QRect extent;
    auto add = [&](const QWidget* control) {
        if (!control->isHidden()) extent |= QRect(control->mapTo(this, QPoint()), control->size());
    };
    for (const QWidget* control : DataControls) {
        if (!IsFixedControl(*this, control)) add(control);
    }
    for (qsizetype i = 1; i < lblFieldLabel.size(); ++i) add(lblFieldLabel[i]);
    if (extent.isEmpty()) return {};
    constexpr int kMargin = 60;
    return {static_cast<int>(Twips(extent.right() + 1)) + kMargin,
            static_cast<int>(Twips(extent.bottom() + 1)) + kMargin};
}

// A maximised or minimised window keeps the size its state gives it.
void frmRecordia::SetClientTwips(const QSize& twips) {
    const QSize pixels(Px(twips.width()), Px(twips.height()));
    if (pixels == size() || !IsInNormalState()) return;
    resizing_ = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->resize(sub->size() - size() + pixels);
    }
    resize(pixels);
    resizing_ = false;
}

// A window that grew past the frame's free area moves back into it, as far as it fits there;
// one larger than the area keeps its top left corner in sight.
void frmRecordia::KeepInsideFrame(QMdiSubWindow& sub) {
    const QMdiArea* area = sub.mdiArea();
    if (area == nullptr) return;
    const QSize room = area->viewport()->size();
    const QPoint inside(std::max(0, std::min(sub.x(), room.width() - sub.width())),
                        std::max(0, std::min(sub.y(), room.height() - sub.height())));
    if (inside != sub.pos()) sub.move(inside);
}

void frmRecordia::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    dbToolbar->resize(width(), Px(CardLayout::kToolbarHeight));
    Form_Resize();
}

// The picture and card views keep their fixed client size; the find view takes any.
void frmRecordia::Form_Resize() {
    if (resizing_ || viewType_ == kFindView || !IsInNormalState() || !loaded_) return;
    SetClientTwips(CardLayout::ViewFor(viewType_).Client);
}
