/*
 * Gives tests of the query windows a working owner over a real card file and a small animal file
 * with known contents to run it on. Changes to the query list take effect in memory: applying a
 * query, or removing an applied one, reopens the card set from the list, and SaveQueries writes
 * the list to the file. Windows learn of changes through the handlers they register. Public
 * counters and a list of created queries show what was asked for, while two helpers drive
 * drop-down lists and modal dialogs through Qt's event loop.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "cards/model/CardSet.h"
#include "cards/model/CardTestFiles.h"
#include "cards/model/FieldKind.h"
#include "cards/model/QueryOwner.h"
#include "cards/windows/ModalDialogSupport.h"
#include "platform/controls/MessageBox.h"
#include "platform/jet/Recordset.h"

// A card window as the query windows see it, over a real card file: the cards the applied
// queries let through, the list of queries and a record of what the windows asked for.
class FakeQueryOwner : public QueryOwner {
  public:
    // The first Reopen needs both the open file and the stored queries, so it comes last. It also
    // counts, so reopened is already 1 when a test gets the owner.
    FakeQueryOwner(const QString& path, int32_t view, bool readOnly = false) : view_(view) {
        file_ = CardFile::OpenDatabase(path, false, readOnly);
        keywords_ = file_->OpenKeywordTable();
        queries_ = file_->ReadStoredQueries();
        Reopen();
    }
    // The recordsets are closed before the file they were opened from, which goes when the members
    // are destroyed.
    ~FakeQueryOwner() override {
        cards_.Close();
        keywords_.reset();
    }

    int32_t OwnerView() const override { return view_; }
    // Labels and kinds are read from the file's field properties at each call, and fields that do
    // not have a user field name are left out.
    std::vector<QueryField> QueryFields() const override {
        std::vector<QueryField> fields;
        for (const jet::Field& field : file_->MainTableDef().Fields()) {
            if (!FieldKind::IsUserFieldName(field.Name())) continue;
            const auto properties = field.FieldProperties();
            fields.push_back(
                {field.OrdinalPosition(), field.Name(),
                 CardFile::GetProperty(properties, QStringLiteral("FieldLabel")).toString(),
                 CardFile::GetProperty(properties, QStringLiteral("FieldType")).toInt()});
        }
        return fields;
    }
    jet::Recordset* KeywordTable() const override { return keywords_.get(); }
    // Moves the current record of the same recordset that KeywordTable hands out, so a caller's
    // position there is lost. In AnimalFile "Bird" gives 12; a text not in the table throws error
    // 3021.
    int32_t GetKeywordIDFromKeywordString(const QString& text) override {
        keywords_->SetIndex(QStringLiteral("KeyText"));
        keywords_->Seek(QStringLiteral("="), text);
        if (keywords_->NoMatch()) throw AppError(3021, QStringLiteral("No current record."));
        return keywords_->Value(QStringLiteral("KeyID")).toInt();
    }

    const std::vector<tbQuery>& Queries() const override { return queries_; }
    bool QueryNameExists(const QString& name) const override {
        return std::any_of(queries_.begin(), queries_.end(), [&](const tbQuery& query) {
            return query.QueryName().compare(name, Qt::CaseInsensitive) == 0;
        });
    }
    // The query joins the list first because SetQueryApplied addresses it by index. If its
    // condition cannot be opened, it stays in the list unapplied, and the handlers are still told.
    void CreateSubset(const QString& condition, const QString& name, int32_t type) override {
        created.push_back({condition, name});
        tbQuery query;
        query.SetSQLQuery(condition);
        query.SetQueryName(name);
        query.SetQueryType(type);
        queries_.push_back(query);
        SetQueryApplied(queries_.size() - 1, true);
        Announce();
    }
    // Returns false, after a message, when the cards cannot be opened with the new setting. The
    // handlers are not called from here; CreateSubset announces for itself.
    bool SetQueryApplied(size_t index, bool applied) override {
        queries_[index].SetApplied(applied);
        try {
            Reopen();
        } catch (const AppError& error) {
            // The flag must be turned back before the second Reopen, or the same condition would
            // fail again, this time outside the try.
            queries_[index].SetApplied(!applied);
            Reopen();
            MessageBox::Show(nullptr, error.Description(), MessageBox::kExclamation);
            return false;
        }
        return true;
    }
    // The flag is read before the erase, which moves later queries down one index. Removing a
    // query that is not applied leaves the card set as it is.
    void RemoveQuery(size_t index) override {
        const bool applied = queries_[index].Applied();
        queries_.erase(queries_.begin() + static_cast<std::ptrdiff_t>(index));
        if (applied) Reopen();
        Announce();
    }
    void RenameQuery(size_t index, const QString& name) override {
        queries_[index].SetQueryName(name);
        Announce();
    }
    bool SaveQueries() override { return file_->SaveQueries(queries_); }
    void OpenCreateQueryDialog() override { ++dialogsOpened; }
    void QueriesWindowClosing() override { ++windowClosings; }
    // The handler stays registered for the owner's lifetime but is skipped once its context object
    // has been destroyed.
    void OnQueriesChanged(QObject* context, std::function<void()> handler) override {
        listeners_.push_back({context, std::move(handler)});
    }

    // The names of the cards shown, in name order.
    QStringList CardNames() {
        // Walks the owner's own card set, so its current record ends up past the last card. An
        // empty set returns before any move.
        QStringList names;
        jet::Recordset* cards = cards_.Cards();
        if (cards->RecordCount() == 0) return names;
        for (cards->MoveFirst(); !cards->IsEOF(); cards->MoveNext())
            names << cards->Value(QStringLiteral("CardName")).toString();
        return names;
    }
    // Another program's change to the list, announced as the card window announces it.
    std::vector<tbQuery>& EditableQueries() { return queries_; }
    // A handler must not register another one from here, since a growing vector would invalidate
    // this loop.
    void Announce() {
        for (auto& [context, handler] : listeners_) {
            if (context) handler();
        }
    }
    // Releases the recordsets before their file. Afterwards KeywordTable returns null, and calls
    // that need the file can no longer be made.
    void CloseFile() {
        cards_.Close();
        keywords_.reset();
        file_.reset();
    }

    struct Created {
        QString condition;
        QString name;
    };
    std::vector<Created> created;
    int reopened = 0;
    int dialogsOpened = 0;
    int windowClosings = 0;

  private:
    // Counted after Open, so an attempt that throws does not raise reopened: a refused query
    // followed by a successful return to the old set adds 1, not 2.
    void Reopen() {
        cards_.Open(file_->DataBase(), queries_, QStringLiteral("CardName"), 0);
        ++reopened;
    }

    int32_t view_;
    std::unique_ptr<CardFile> file_;
    std::unique_ptr<jet::Recordset> keywords_;
    CardSet cards_;
    std::vector<tbQuery> queries_;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> listeners_;
};

// A card file of animals: Field2 "Colour" (text), Field3 "Legs" (whole number), Field4 "Born"
// (date), Field5 "Price" (currency); keywords, the last of them, "Bird", with KeyID 12 and a
// stored picture of 40 by 20 pixels.
struct AnimalFile {
    // Declared before path, whose initial value is built from it. The directory is removed along
    // with this object.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("animals.tbr"));

    AnimalFile() {
        CardFile::CreateNewDataBase(path, 4);
        {
            // The inner block ends this handle before the file is opened again for the keywords
            // and cards.
            auto design = CardFile::OpenDatabase(path, true);
            jet::TableDef table = design->MainTableDef();
            table.ChangeFieldType("Field3", jet::JetType::Long, 0);
            table.ChangeFieldType("Field4", jet::JetType::Date, 0);
            table.ChangeFieldType("Field5", jet::JetType::Currency, 0);
            const struct {
                const char* name;
                const char* label;
                int32_t kind;
            } fields[] = {{"Field1", "Name of owner", FieldKind::kText},
                          {"Field2", "Colour", FieldKind::kText},
                          {"Field3", "Legs", FieldKind::kWholeNumber},
                          {"Field4", "Born", FieldKind::kDate},
                          {"Field5", "Price", FieldKind::kCurrency}};
            // These are the two properties that QueryFields reads back. The kind is stored apart
            // from the column type set above, so the two must be kept in step.
            for (const auto& field : fields) {
                const auto properties = table.FieldByName(field.name).FieldProperties();
                CardFile::SetProperty(properties, "FieldLabel", QString::fromUtf8(field.label));
                CardFile::SetProperty(properties, "FieldType",
                                      QVariant::fromValue(static_cast<qint32>(field.kind)));
            }
        }
        auto file = CardFile::OpenDatabase(path, false);
        jet::Database& db = file->DataBase();
        auto keywords = file->OpenKeywordTable();
        // The cards below refer to keywords by KeyID, which follows this order: Cat is 1, Dog 2
        // and Bird 12. Inserting a text earlier would shift them.
        const QStringList texts = {"Cat", "Dog", "k3", "k4",  "k5",  "k6",
                                   "k7",  "k8",  "k9", "k10", "k11", "Bird"};
        for (const QString& text : texts) {
            keywords->AddNew();
            keywords->SetValue(QStringLiteral("KeyText"), text);
            if (text == QLatin1String("Bird")) {
                keywords->AppendChunk(keywords->FieldIndex(QStringLiteral("KeyPicture")),
                                      StoredPicture());
            }
            keywords->Update();
        }
        keywords.reset();
        // Chosen values overlap: four legs match Cat and Dog, keyword 12 is on Bee in Keyword1 and
        // on Robin in Keyword6, and "red" is all of Ant's colour but just the start of Robin's.
        // Snail holds an apostrophe and a stored zero.
        AddCard(db, "Ant", {{"Field2", "red"}, {"Field3", 6}, {"Field4", Day(2001, 5, 1)}});
        AddCard(db, "Bee", {{"Field2", "yellow"}, {"Field3", 6}, {"Keyword1", 12}});
        AddCard(db, "Cat", {{"Field2", "ginger"}, {"Field3", 4}, {"Keyword1", 1}});
        AddCard(db, "Dog", {{"Field2", "brown"}, {"Field3", 4}, {"Keyword3", 2}});
        AddCard(db, "Robin",
                {{"Field2", "red breast"}, {"Field3", 2}, {"Keyword6", 12}, {"Keyword2", 1}});
        AddCard(db, "Snail", {{"Field1", "O'Neil"}, {"Field2", "grey"}, {"Field3", 0}});
    }

    // Midnight in UTC, so the local time zone cannot move the date.
    static QDateTime Day(int year, int month, int day) {
        return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC);
    }
    // A PNG in the stored form: the extension in UTF-16LE, then the file's bytes.
    static QByteArray StoredPicture() {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The length is given because the text contains zero bytes; without it the array would end
        // after "p". Three characters of two bytes make 6.
        return QByteArray("p\0n\0g\0", 6) + bytes;
    }
};

// Picks an entry of a drop-down list as the user does: opens the list with a click, goes to
// the entry with the arrow keys and takes it with Enter. (A click into the list just opened
// would be taken for the end of the opening click.)
inline void ChooseEntry(QComboBox* list, const QString& text) {
    // An absent text gives -1 and fails here. A failed assertion leaves just this helper, and the
    // calling test goes on.
    const int index = list->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
    QTest::keyClick(view, Qt::Key_Home);
    // Home puts the list on row 0, so index 2 takes two Downs. This counts on each row up to the
    // entry being selectable.
    for (int i = 0; i < index; ++i) QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }));
    ASSERT_EQ(list->currentIndex(), index);
}

// Runs answer on the next modal window that opens (a dialog the code under test shows and
// waits for), once it is shown.
inline void WhenModalOpens(std::function<void(QWidget*)> answer) {
    // Call this before the code that opens the dialog: the timer fires inside the dialog's own
    // event loop, while that code is blocked. The answer has to close the dialog for it to
    // continue. If no modal window shows within the time limit, the answer never runs.
    QTimer::singleShot(0, [answer = std::move(answer)] {
        if (QWidget* modal = ShownModalWidget()) answer(modal);
    });
}
