#include "cards/windows/frmRecordiaReport.h"

#include <QGroupBox>
#include <QHash>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "cards/model/FieldValues.h"
#include "cards/windows/RecordiaSupport.h"
#include "cards/windows/frmRecordia.h"
#include "cards/windows/frmReportDisplay.h"
#include "platform/base/AppError.h"
#include "platform/base/FreedMemory.h"
#include "platform/base/ParallelParts.h"
#include "platform/controls/HandlerGuard.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/WidgetFunctions.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/Transaction.h"
#include "platform/resources/InterfaceTexts.h"
#include "platform/richtext/Rtf.h"

using RecordiaSupport::Placed;
using RecordiaSupport::Px;

namespace {

// The measuring font: Arial, 10 points on the 96-dpi reference, whole pixels high as the
// system makes it (10 x 96 / 72 = 13.33, so 13).
constexpr int32_t kReferenceDpi = 96;
constexpr int kMeasuringFontPixels = (10 * kReferenceDpi + 36) / 72;
constexpr int kKeywordSlots = 6;
// The cards are read from the table a part of this many rows at a time, each part turned into
// report texts by several threads, each taking at least kCardsPerThread rows (a card's free
// text takes microseconds to turn into plain text) and let go before the next is read, so
// that the rows of a large set are never all held at once.
constexpr size_t kRowsPerPart = 8192;
constexpr size_t kCardsPerThread = 1024;

// The field's index in the cards, -1 when the card table has no such field.
int IndexOf(const jet::Recordset& cards, const QString& name) {
    try {
        return cards.FieldIndex(name);
    } catch (const AppError&) {
        return -1;
    }
}

// The free text as plain text, without the line end that closes its last paragraph; a text too
// long to read gives nothing, as the card shows it.
QString PlainFreeText(const QVariant& value) {
    try {
        QString text = Rtf::PlainText(FieldValues::FieldString(value));
        while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
        // Without the room the reading grew it by, as it is kept with every card.
        text.squeeze();
        return text;
    } catch (const AppError&) {
        return {};
    }
}

// Reads every card of the card set, in its order, as the report texts take them: the parts
// of a card that the item list does not show are not read. A card that another user has
// deleted meanwhile is left out. The whole reading is one read of the table in one read
// transaction, in parts; each keyword is looked up once, before a part's rows are shared out
// among threads that turn them into the cards' texts.
class CardReading {
  public:
    CardReading(frmRecordia& owner, const jet::Recordset& cards, const CardReport::ItemList& list,
                std::vector<int> fields)
        : owner_(owner), fields_(std::move(fields)) {
        name_ = IndexOf(cards, QStringLiteral("CardName"));
        if (list.TextAreaTicked()) freeText_ = IndexOf(cards, QStringLiteral("FreeText"));
        if (list.KeywordsTicked()) {
            for (int k = 1; k <= kKeywordSlots; ++k)
                keywords_.push_back(IndexOf(cards, QStringLiteral("Keyword%1").arg(k)));
        }
        for (const int ordinal : fields_) formats_ << owner.FieldFormat(owner.MainField(ordinal));
    }

    std::vector<CardReport::Card> ReadAll(jet::Recordset& cards) {
        jet::Database* db = owner_.DataBase();
        if (db == nullptr || cards.RecordCount() == 0) return {};
        // The columns read: the name, the free text, the keyword slots, the fields, each where
        // the list shows it.
        std::vector<int> columns;
        for (const int field : {name_, freeText_}) {
            if (field >= 0) columns.push_back(field);
        }
        for (const int field : keywords_) {
            if (field >= 0) columns.push_back(field);
        }
        columns.insert(columns.end(), fields_.begin(), fields_.end());
        // Each part's cards go to their places in the set's order as the part comes; a place
        // whose card was deleted meanwhile stays empty and goes at the end.
        std::vector<CardReport::Card> placed;
        std::vector<unsigned char> filled;  // by place; a byte each, as threads fill them
        // The table is read in its own order, each page once: the connection's own page cache
        // does, and no more of the file is held beside the cards.
        {
            jet::Transaction reading(*db);
            cards.RowValuesInParts(columns, kRowsPerPart, [&](jet::Recordset::RowPart&& part) {
                if (placed.empty()) {
                    placed.resize(static_cast<size_t>(part.OrderSize));
                    filled.assign(placed.size(), 0);
                }
                LookUpKeywords(part);
                General::RunInParts(General::PartsFor(part.RowCount(), kCardsPerThread),
                                    part.RowCount(), [&](size_t, size_t begin, size_t end) {
                                        for (size_t row = begin; row < end; ++row) {
                                            const auto place =
                                                static_cast<size_t>(part.Places[row]);
                                            placed[place] = Read(part.Row(row));
                                            filled[place] = 1;
                                        }
                                    });
            });
            reading.Commit();
        }
        size_t kept = 0;
        for (size_t place = 0; place < placed.size(); ++place) {
            if (!filled[place]) continue;
            if (kept != place) placed[kept] = std::move(placed[place]);
            ++kept;
        }
        placed.resize(kept);
        return placed;
    }

  private:
    // Reads nothing but the texts already looked up, so that threads may share it.
    CardReport::Card Read(const QVariant* row) const {
        CardReport::Card card;
        size_t column = 0;
        if (name_ >= 0) card.Name = FieldValues::FieldString(row[column++]);
        if (freeText_ >= 0) card.FreeText = PlainFreeText(row[column++]);
        // The lists are made to size: every card of a large set is held until it is written.
        card.Keywords.reserve(static_cast<qsizetype>(keywords_.size()));
        card.Values.reserve(formats_.size());
        for (const int field : keywords_)
            card.Keywords << (field >= 0 ? KeywordText(row[column++]) : QString());
        for (qsizetype i = 0; i < formats_.size(); ++i)
            card.Values << FieldValues::DisplayText(row[column++], formats_[i]);
        return card;
    }

    // Each keyword the part's rows name that no part before named, looked up once.
    void LookUpKeywords(const jet::Recordset::RowPart& part) {
        if (keywords_.empty()) return;
        const size_t first = (name_ >= 0 ? 1 : 0) + (freeText_ >= 0 ? 1 : 0);
        for (size_t row = 0; row < part.RowCount(); ++row) {
            const QVariant* values = part.Row(row);
            size_t column = first;
            for (const int field : keywords_) {
                if (field < 0) continue;
                const QVariant& keyId = values[column++];
                if (keyId.isNull()) continue;
                const qint64 id = keyId.toLongLong();
                if (!keywordTexts_.contains(id))
                    keywordTexts_.insert(id, owner_.GetKeywordString(keyId));
            }
        }
    }

    QString KeywordText(const QVariant& keyId) const {
        return keyId.isNull() ? QString() : keywordTexts_.value(keyId.toLongLong());
    }

    frmRecordia& owner_;
    std::vector<int> fields_;
    QStringList formats_;
    int name_ = -1;
    int freeText_ = -1;
    std::vector<int> keywords_;
    QHash<qint64, QString> keywordTexts_;
};

CardReport::Measure ReportMeasure() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kMeasuringFontPixels);
    return {[font](const QString& text) { return General::TextExtentWidth(font, text); },
            kReferenceDpi,
            [font](const std::vector<QString>& texts) {
                return General::WidestTextExtent(font, texts);
            }};
}

}  // namespace

frmRecordiaReport::frmRecordiaReport(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    setFont(font);
    setModal(true);
    CreateControls();
    connectSignals();
    setFixedSize(Px(3855), Px(3615));
}

frmRecordiaReport::~frmRecordiaReport() {
    General::DisconnectChildren(*this);
}

void frmRecordiaReport::CreateControls() {
    fmeLayout = Placed(General::Tagged(new QGroupBox(this), 972), 120, 120, 3615, 735);
    optLayout[0] = Placed(General::Tagged(new QRadioButton(fmeLayout), 973), 120, 360, 1335, 255);
    optLayout[1] = Placed(General::Tagged(new QRadioButton(fmeLayout), 974), 1800, 360, 1455, 255);
    lstFields = Placed(new QListWidget(this), 120, 960, 3615, 1950);
    cmdOK = Placed(General::Tagged(new QPushButton(this), 1000), 1440, 3120, 1095, 375);
    cmdCancel = Placed(General::Tagged(new QPushButton(this), 1001), 2640, 3120, 1095, 375);
    cmdOK->setDefault(true);
    cmdCancel->setAutoDefault(false);
}

void frmRecordiaReport::connectSignals() {
    for (QRadioButton* option : optLayout) {
        connect(option, &QRadioButton::clicked, this,
                [this] { RunGuarded(this, [this] { optLayout_Click(); }); });
    }
    connect(cmdOK, &QPushButton::clicked, this,
            [this] { RunGuarded(this, [this] { cmdOK_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmRecordiaReport::Form_Load() {
    loaded_ = true;
    setWindowTitle(General::LoadResText(707));
    General::ApplyTagCaptions(this);
    viewKind_ = formOwner_ ? formOwner_->ViewType() : CardReport::kCardView;
    optLayout[0]->setChecked(true);
    labelLayout_ = true;
}

void frmRecordiaReport::SetExportType(int32_t exportType) {
    if (!loaded_) Form_Load();
    exportType_ = exportType;
    fmeLayout->setVisible(exportType_ != CardReport::kCommaSeparated);
    FillFieldList();
}

void frmRecordiaReport::FillFieldList() {
    lstFields->clear();
    const CardReport::ItemList fixed =
        CardReport::FillFieldList(viewKind_, labelLayout_, exportType_, {});
    for (const CardReport::Item& item : fixed.Items) lstFields->addItem(item.Text);
    if (viewKind_ == CardReport::kFindView && formOwner_) formOwner_->BuildFieldList(lstFields);
    for (int i = 0; i < lstFields->count(); ++i) {
        QListWidgetItem* item = lstFields->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    lstFields->setCurrentItem(nullptr);
}

CardReport::ItemList frmRecordiaReport::Items() const {
    CardReport::ItemList list;
    list.View = viewKind_;
    list.HasTextArea = labelLayout_ && exportType_ == CardReport::kReport;
    for (int i = 0; i < lstFields->count(); ++i) {
        const QListWidgetItem* item = lstFields->item(i);
        list.Items.push_back({item->text(), item->checkState() == Qt::Checked});
    }
    return list;
}

std::vector<int> frmRecordiaReport::ItemFields() const {
    std::vector<int> fields;
    if (viewKind_ != CardReport::kFindView) return fields;
    for (int i = 0; i < lstFields->count(); ++i) {
        const QVariant ordinal = lstFields->item(i)->data(Qt::UserRole);
        if (ordinal.isValid()) fields.push_back(ordinal.toInt());
    }
    return fields;
}

void frmRecordiaReport::optLayout_Click() {
    const bool label = optLayout[0]->isChecked();
    if (label == labelLayout_) return;
    labelLayout_ = label;
    FillFieldList();
}

void frmRecordiaReport::cmdOK_Click() {
    frmRecordia* owner = formOwner_;
    // A card that cannot be saved keeps the report from being made; the owner has said why.
    if (owner == nullptr || !owner->SettleForReading()) return cmdCancel_Click();
    const CardReport::ItemList list = Items();
    // The text shown is replaced from here on: it goes before the cards are read, so that the
    // new report is not made beside it, and comes back, whatever stops the new one being made.
    frmReportDisplay::TextSetAside earlier;
    if (frmReportDisplay* shown = frmReportDisplay::Existing()) shown->SetTextAside(earlier);
    MakeText(*owner, list);
    earlier.Commit();
    // What the reading and the display's reading freed is not kept while the report is shown.
    General::ReturnFreedMemoryWhenIdle();
    accept();
    frmReportDisplay& display = frmReportDisplay::Instance();
    display.setWindowTitle(owner->windowTitle() + QStringLiteral(" [") + General::LoadResText(971) +
                           QLatin1Char(']'));
    display.SetExportType(exportType_);
    display.show();
    display.raise();
    display.activateWindow();
}

void frmRecordiaReport::MakeText(frmRecordia& owner, const CardReport::ItemList& list) {
    // The cards read go once their text is made, before the display reads the text.
    QString exportText;
    CardReport::ReportPieces report;
    {
        std::vector<CardReport::Card> cards;
        if (std::unique_ptr<jet::Recordset> reader = owner.CardReader()) {
            cards = CardReading(owner, *reader, list, ItemFields()).ReadAll(*reader);
        }
        if (exportType_ == CardReport::kCommaSeparated) {
            exportText = CardReport::ExportText(list, std::move(cards));
        } else if (labelLayout_) {
            report = CardReport::LabelReportPieces(list, std::move(cards),
                                                   CardReport::LabelLines::OneParagraphACard);
        } else {
            report = CardReport::TableReportPieces(list, std::move(cards), ReportMeasure());
        }
    }
    // The cards' room goes back to the system before the display takes the text.
    General::ReturnFreedMemory();
    frmReportDisplay& display = frmReportDisplay::Instance();
    display.txtRichText->setFont(QFont(QStringLiteral("Arial"), 10));
    if (exportType_ == CardReport::kCommaSeparated) {
        display.SetExportText(exportText);
    } else {
        display.SetWrap(labelLayout_);
        display.SetReportPieces(std::move(report));
    }
}

void frmRecordiaReport::cmdCancel_Click() {
    reject();
}

void frmRecordiaReport::done(int result) {
    loaded_ = false;
    QDialog::done(result);
}
