/*
 * Shows one card window's cards as rows of a grid, narrowed by up to two of that window's queries.
 * A choice in a list or option button runs RefreshGrid, which builds a statement from the chosen
 * queries, opens a recordset on the owner's database and hands it to the table model. SetFormOwner
 * has to come before showing, because without an owner there is no database to read. Whether the
 * model holds rows is the shared state: CloseRecordset clears it, and showEvent reads again only
 * when it is clear.
 */
#include "cards/windows/frmTableView.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "cards/model/CardSet.h"
#include "cards/model/CardTableModel.h"
#include "cards/model/FieldCaptions.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "platform/base/AppError.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/MessageBox.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/jet/Database.h"
#include "platform/jet/Recordset.h"
#include "platform/resources/InterfaceTexts.h"

using RecordiaSupport::DialogParent;
using RecordiaSupport::Px;
using RecordiaSupport::Twips;

namespace {

constexpr int32_t kCaption = 1100;
constexpr int32_t kFiltersLabel = 1101;
constexpr int32_t kNoFilter = 1102;
constexpr int32_t kNoCardsMatched = 851;
// Layout in twips.
constexpr int kGridTop = 1200;
constexpr int kSmallestGridHeight = 10;
constexpr int kCaptionRoom = 20;

}  // namespace

frmTableView::frmTableView(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    setFont(font);
    CreateControls();
    connectSignals();
    resize(Px(9450), Px(6675));
}

frmTableView::~frmTableView() {
    // The child widgets are deleted later, by the QWidget base destructor, when this class's own
    // members are already gone.
    General::DisconnectChildren(*this);
}

void frmTableView::CreateControls() {
    lblFilters = General::Tagged(new QLabel(this), kFiltersLabel);
    lblFilters->setGeometry(Px(QRect(120, 120, 1335, 255)));
    for (int i = 0; i < 2; ++i) {
        cmbFilter[i] = new QComboBox(this);
        cmbFilter[i]->setEditable(false);
        // In twips the first list spans 120 to 3855, the buttons 4080 to 4935 and the second list
        // 5160 to 8895, so the operator stands between its two conditions.
        cmbFilter[i]->setGeometry(Px(QRect(i == 0 ? 120 : 5160, 480, 3735, 360)));
        // Radio buttons with the same parent exclude each other, so checking one clears the other.
        optBoolean[i] =
            new QRadioButton(i == 0 ? QStringLiteral("AND") : QStringLiteral("OR"), this);
        optBoolean[i]->setGeometry(Px(QRect(4080, i == 0 ? 360 : 600, 855, 255)));
    }
    optBoolean[0]->setChecked(true);
    fraGrid = new QFrame(this);
    auto* layout = new QVBoxLayout(fraGrid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    DBGrid = new QTableView(fraGrid);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setWordWrap(false);
    DBGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The view does not take ownership of its model; the form does, as parent.
    model_ = new CardTableModel(this);
    DBGrid->setModel(model_);
    layout->addWidget(DBGrid);
    // The loop creates list, button, list, button; this order puts both buttons between the lists,
    // as they are laid out.
    setTabOrder(cmbFilter[0], optBoolean[0]);
    setTabOrder(optBoolean[0], optBoolean[1]);
    setTabOrder(optBoolean[1], cmbFilter[1]);
    setTabOrder(cmbFilter[1], DBGrid);
}

void frmTableView::connectSignals() {
    for (int i = 0; i < 2; ++i) {
        // activated and clicked report the user's action, not setCurrentIndex or setChecked, so
        // refilling the lists does not read the grid again.
        connect(cmbFilter[i], &QComboBox::activated, this,
                [this] { RunGuarded(this, [this] { RefreshGrid(true); }); });
        connect(optBoolean[i], &QRadioButton::clicked, this,
                [this] { RunGuarded(this, [this] { RefreshGrid(true); }); });
    }
}

void frmTableView::SetFormOwner(frmRecordia* owner) {
    if (owner != owner_) {
        if (owner_) disconnect(owner_, nullptr, this, nullptr);
        // The rows come from the previous owner's database, so they go before the owner changes.
        CloseRecordset();
        owner_ = owner;
        if (owner_) {
            connect(owner_, &frmRecordia::QueriesChanged, this,
                    [this] { RunGuarded(this, [this] { FillFilters(); }); });
            connect(owner_, &frmRecordia::CardSetOpened, this,
                    &frmTableView::frmOwner_CardSetOpened);
            connect(owner_, &frmRecordia::CardFileClosing, this, &frmTableView::CloseRecordset);
        }
        loaded_ = false;
    }
    if (!loaded_) Form_Load();
}

void frmTableView::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

void frmTableView::Form_Load() {
    loaded_ = true;
    // Replaces a caption set earlier, so for a new owner SetCaption must follow SetFormOwner.
    setWindowTitle(General::LoadResText(kCaption));
    General::ApplyTagCaptions(this);
    FillFilters();
    // The grid is read when the view shows.
}

void frmTableView::FillFilters() {
    const std::vector<tbQuery> none;
    const std::vector<tbQuery>& queries = owner_ ? owner_->Queries() : none;
    for (QComboBox* list : cmbFilter) {
        list->clear();
        // Entry 0 means no filter, which puts query n of the vector at entry n + 1;
        // ChosenConditions relies on this shift.
        list->addItem(General::LoadResText(kNoFilter));
        for (const tbQuery& query : queries) list->addItem(query.QueryName());
        list->setEnabled(!queries.empty());
        // A combo box selects its first entry by itself when filled, so the selection is cleared
        // explicitly.
        list->setCurrentIndex(-1);
    }
    for (QRadioButton* option : optBoolean) option->setEnabled(!queries.empty());
}

QStringList frmTableView::ChosenConditions() const {
    QStringList conditions;
    if (!owner_) return conditions;
    const std::vector<tbQuery>& queries = owner_->Queries();
    for (const QComboBox* list : cmbFilter) {
        const int k = list->currentIndex();
        // Entry 2 picks queries[1]; 0 (no filter) and -1 (nothing selected) add no condition. The
        // upper bound keeps the index valid if the owner now has fewer queries than the list.
        if (k > 0 && static_cast<size_t>(k) <= queries.size())
            conditions << queries[static_cast<size_t>(k - 1)].SQLQuery();
    }
    return conditions;
}

QString frmTableView::GridStatement() const {
    if (!owner_) return {};
    return CardSet::Statement(ChosenConditions(), optBoolean[0]->isChecked()
                                                      ? QStringLiteral("AND")
                                                      : QStringLiteral("OR"));
}

void frmTableView::RefreshGrid(bool announce) {
    // The old rows go first, so every early return below leaves an empty grid rather than rows of
    // an earlier filter.
    CloseRecordset();
    jet::Database* db = owner_ ? owner_->DataBase() : nullptr;
    if (db == nullptr) return;
    std::unique_ptr<jet::Recordset> rows;
    // Only AppError is handled here; anything else passes to RunGuarded, through which every
    // caller comes.
    try {
        rows = db->OpenRecordset(GridStatement());
    } catch (const AppError& error) {
        // A stored condition the file cannot apply: the grid shows no row. The message names
        // the fields as the card shows them.
        QString problem;
        for (const QString& condition : ChosenConditions()) {
            problem = FieldCaptions::ConditionProblem(owner_->MainTableDef(), condition);
            if (!problem.isEmpty()) break;
        }
        if (problem.isEmpty()) problem = error.Description();
        MessageBox::Show(DialogParent(this),
                         QStringLiteral("The filters cannot be applied.\n%1").arg(problem),
                         MessageBox::kExclamation);
        return;
    }
    const bool filtered =
        std::any_of(std::begin(cmbFilter), std::end(cmbFilter),
                    [](const QComboBox* list) { return list->currentIndex() > 0; });
    model_->SetRows(std::move(rows), CardTableModel::ColumnsOf(owner_->MainTableDef()));
    SizeColumns();
    // An empty card file shown without a filter brings no message.
    if (announce && filtered && model_->rowCount() == 0) {
        MessageBox::Show(DialogParent(this), General::LoadResText(kNoCardsMatched),
                         MessageBox::kInformation);
    }
}

// A caption wider than its column widens the column to the caption and a little room.
void frmTableView::SizeColumns() {
    const QFontMetrics metrics(font());
    QHeaderView* header = DBGrid->horizontalHeader();
    for (int column = 0; column < model_->columnCount(); ++column) {
        const int needed =
            metrics.horizontalAdvance(model_->ColumnAt(column).Caption) + Px(kCaptionRoom);
        // With a default width of 100 pixels, a caption needing 80 leaves the column at 100, and
        // one needing 130 widens it to 130.
        header->resizeSection(column, std::max(header->defaultSectionSize(), needed));
    }
}

void frmTableView::CloseRecordset() {
    // The check makes repeated calls harmless, as when the card file closes after the view was
    // closed.
    if (model_->HoldsRows()) model_->Release();
}

void frmTableView::frmOwner_CardSetOpened() {
    if (isVisible()) {
        RunGuarded(this, [this] { RefreshGrid(false); });
    } else {
        CloseRecordset();
    }
}

void frmTableView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring a minimized window also brings a show event; the rows are still held then and are
    // not read again.
    if (!model_->HoldsRows()) RunGuarded(this, [this] { RefreshGrid(true); });
}

// The user's close hides the view and lets its rows go; deleting it is its unload.
void frmTableView::closeEvent(QCloseEvent* event) {
    // Ignoring the event stops Qt's own close handling, so the form hides itself and stays
    // available for the next showing.
    event->ignore();
    hide();
    CloseRecordset();
}

void frmTableView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmTableView::Form_Resize() {
    // A height of 6675 twips leaves 5475 for the grid; a height of 1000 would give -200, so the
    // minimum of 10 applies.
    const double gridHeight =
        std::max(Twips(height()) - kGridTop, static_cast<double>(kSmallestGridHeight));
    fraGrid->setGeometry(0, Px(kGridTop), width(), Px(gridHeight));
}
