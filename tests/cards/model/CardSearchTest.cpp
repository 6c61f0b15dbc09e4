/*
 * Checks how typed search text becomes a filter condition, and how a find steps through an open
 * recordset. One test compares the generated condition string itself; two others run conditions
 * against a real card file in a temporary folder and compare the names that come back. The
 * stepping tests open the cards in a chosen order, place the current card, call the find and then
 * look at where the recordset stands. Each test builds its own file, so no state passes between
 * them.
 */
#include "cards/model/CardSearch.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QTemporaryDir>

#include "cards/model/CardFile.h"
#include "cards/model/CardTestFiles.h"
#include "common/TestSupport.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"

using CardSearch::FindCardCondition;
using CardSearch::FindNextWrapping;

namespace {

// A card file whose cards are named by the texts, each with a free text of its own; Field1
// holds decimal numbers.
class SearchFile {
  public:
    explicit SearchFile(const std::vector<std::pair<QString, QString>>& cards) {
        CardFile::CreateNewDataBase(path_, 3);
        // The type is changed through a CardFile that lives only until the end of this statement,
        // so it is gone before the next line opens the file again for adding cards.
        CardFile::OpenDatabase(path_, true)
            ->MainTableDef()
            .ChangeFieldType(QStringLiteral("Field1"), jet::JetType::Double, 0);
        file_ = CardFile::OpenDatabase(path_, false);
        for (const auto& [name, freeText] : cards) {
            // An empty free text is left out rather than written as empty, so the card keeps the
            // bare RTF document that AddCard gives it.
            if (freeText.isEmpty()) {
                AddCard(file_->DataBase(), name);
            } else {
                // AddCard sets these values after its own default, so this text replaces the bare
                // RTF.
                AddCard(file_->DataBase(), name, {{QStringLiteral("FreeText"), freeText}});
            }
        }
    }

    // The names of the cards that satisfy the condition, in name order.
    QStringList Matching(const QString& condition) {
        auto rows = file_->DataBase().OpenDynaset(CardFile::kCardTable, condition,
                                                  {QStringLiteral("CardName"), false});
        QStringList names;
        // No match gives an empty list without asking an empty recordset for its first card.
        if (rows->RecordCount() == 0) return names;
        for (rows->MoveFirst(); !rows->IsEOF(); rows->MoveNext())
            names << rows->Value(QStringLiteral("CardName")).toString();
        return names;
    }

    // The condition is left empty so that the set holds the cards that do not match too; the find
    // has to step over them itself.
    std::unique_ptr<jet::Recordset> Cards(const QString& sortField, bool descending = false) {
        return file_->DataBase().OpenDynaset(CardFile::kCardTable, {}, {sortField, descending});
    }
    jet::Database& Db() { return file_->DataBase(); }
    // Hashes the bytes on disk while the file stays open, so two digests taken around some
    // searches differ if the file itself was changed between them.
    QByteArray Digest() const {
        return QCryptographicHash::hash(TestSupport::ReadFile(path_), QCryptographicHash::Sha256);
    }

  private:
    // The order of the members matters: path_ is built from folder_, and because members are
    // destroyed in reverse, file_ closes before folder_ deletes the directory.
    QTemporaryDir folder_;
    QString path_ = folder_.filePath(QStringLiteral("search.tbr"));
    std::unique_ptr<CardFile> file_;
};

// Puts the body in a small RTF document. Its header words, such as rtf1, fonttbl and Arial, are
// what a search of the shown text must not find.
QString Rtf(const char* body) {
    return QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 %1\\par}")
        .arg(QString::fromUtf8(body));
}

QString NameOf(const jet::Recordset& rows) {
    return rows.Value(QStringLiteral("CardName")).toString();
}

}  // namespace

// The condition and the texts looked for, by how the text splits.
TEST(FindCardCondition, SplitsAtTheFirstOrElseTheFirstAnd) {
    struct Row {
        const char* name;
        const char* text;
        // 0 looks in CardName and 1 in FreeText, as the expected conditions show.
        int32_t lookIn;
        const char* condition;
        const char* first;
        const char* second;
    };
    // OR splits only as a word of its own: in "ORegano ORnate" the second OR has a space before it
    // but a letter after it, so the text stays whole. OR is sought before AND, so "a AND b OR c"
    // gives "a AND b" and "c". The parts keep the text as typed, while the condition doubles
    // quotes and puts *, ?, # and [ in brackets; a lone ] needs none, so "*?#[a]" becomes
    // "[*][?][#][[]a]".
    const Row rows[] = {
        {"one text", "cat", 0, "[CardName] LIKE '*cat*'", "cat", ""},
        {"the free text", "cat", 1, "[FreeText] LIKE '*cat*'", "cat", ""},
        {"OR, any letter case, parts trimmed", "cats oR  dogs ", 0,
         "[CardName] LIKE '*cats*' OR [CardName] LIKE '*dogs*'", "cats", "dogs"},
        {"AND written as AND", "red and blue", 1,
         "[FreeText] LIKE '*red*' AND [FreeText] LIKE '*blue*'", "red", "blue"},
        {"only the first OR splits", "a OR b OR c", 0,
         "[CardName] LIKE '*a*' OR [CardName] LIKE '*b OR c*'", "a", "b OR c"},
        {"OR before AND wherever it stands", "a AND b OR c", 0,
         "[CardName] LIKE '*a AND b*' OR [CardName] LIKE '*c*'", "a AND b", "c"},
        {"a word holding OR does not split", "ORegano ORnate", 0,
         "[CardName] LIKE '*ORegano ORnate*'", "ORegano ORnate", ""},
        {"quotes doubled", "O'Neil", 0, "[CardName] LIKE '*O''Neil*'", "O'Neil", ""},
        {"wildcards as themselves", "*?#[a]", 0, "[CardName] LIKE '*[*][?][#][[]a]*'", "*?#[a]",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CardSearch::TextSearch search =
            FindCardCondition(QString::fromUtf8(row.text), row.lookIn);
        EXPECT_EQ(search.Condition, QString::fromUtf8(row.condition));
        EXPECT_EQ(search.First, QString::fromUtf8(row.first));
        // A null QString compares equal to an empty one, so a search for one text may leave Second
        // unset.
        EXPECT_EQ(search.Second, QString::fromUtf8(row.second));
    }
}

// Whatever the user types is looked for as text: no wildcard, quote or engine word in it
// changes what the condition does, and the file is not written.
TEST(FindCardCondition, HostileTextsAreLookedForAsThemselves) {
    // The first eight cards come in pairs that differ only where a wildcard would blur them. If *
    // kept its meaning, "A*B" would find AxB as well, and "#1" would find Room 11 if # stood for a
    // digit.
    SearchFile file({{"A*B", ""},
                     {"AxB", ""},
                     {"a?c", ""},
                     {"abc", ""},
                     {"Room #1", ""},
                     {"Room 11", ""},
                     {"[x] marks", ""},
                     {"x marks", ""},
                     {"O'Neil", ""},
                     {"100% pure", ""},
                     {"'; DROP TABLE Tabulon_Card; --", ""},
                     {"x\" OR 1=1", ""}});
    // Taken once the cards are in, so that only the searches lie between the two digests.
    const QByteArray before = file.Digest();
    struct Row {
        const char* text;
        QStringList found;
    };
    // As a wildcard, "[!a]" would match nearly everything; as text it is in no name. % and _ are
    // wildcards in SQL's own LIKE, so they too must find only the names that hold them. The text "
    // OR 1=1 with its leading quote does split at OR, into a double quote and 1=1, and the one
    // card found holds both.
    const Row rows[] = {
        {"*", {"A*B"}},
        {"A*B", {"A*B"}},
        {"?", {"a?c"}},
        {"#1", {"Room #1"}},
        {"[x]", {"[x] marks"}},
        {"[", {"[x] marks"}},
        {"]", {"[x] marks"}},
        {"[!a]", {}},
        {"'", {"'; DROP TABLE Tabulon_Card; --", "O'Neil"}},
        {"O'Neil", {"O'Neil"}},
        {"%", {"100% pure"}},
        {"_", {"'; DROP TABLE Tabulon_Card; --"}},
        {"'; DROP TABLE Tabulon_Card; --", {"'; DROP TABLE Tabulon_Card; --"}},
        {"\" OR 1=1", {"x\" OR 1=1"}},
        {"') OR ('1'='1", {}},
        {"\\", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(file.Matching(FindCardCondition(QString::fromUtf8(row.text), 0).Condition),
                  row.found);
    }
    EXPECT_EQ(file.Digest(), before);
}

// Letter case is ignored beyond ASCII; the free text is searched as the text it shows.
TEST(FindCardCondition, MatchesWithoutLetterCaseAndReadsTheFreeTextAsShown) {
    SearchFile file({{QString::fromUtf8("Été indien"), Rtf("Le {\\b grand} \\u233?t\\u233?")},
                     {QString::fromUtf8("Ärger"), Rtf("Gro\\'df und klein")},
                     {"Plain", Rtf("nothing bold here")}});
    struct Row {
        const char* text;
        int32_t lookIn;
        QStringList found;
    };
    // rtf1, fonttbl and arial stand in the stored header of all three texts and \b in the first,
    // so a hit on one of them would mean that the markup was searched.
    const Row rows[] = {
        {"été", 0, {QString::fromUtf8("Été indien")}},
        {"ÉTÉ INDIEN", 0, {QString::fromUtf8("Été indien")}},
        {"äRGER", 0, {QString::fromUtf8("Ärger")}},
        {"grand été", 1, {QString::fromUtf8("Été indien")}},
        {"groß", 1, {QString::fromUtf8("Ärger")}},
        {"bold", 1, {"Plain"}},
        {"rtf1", 1, {}},
        {"\\b", 1, {}},
        {"fonttbl", 1, {}},
        {"arial", 1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(
            file.Matching(FindCardCondition(QString::fromUtf8(row.text), row.lookIn).Condition),
            row.found);
    }
}

// The next card after the current one, round from the first, in the order of the cards: by
// name (read from the name's index) and by a number field, descending (sorted whole).
TEST(FindNextWrapping, StepsThroughTheMatchesAndWrapsAround) {
    SearchFile file({});
    // Sorted by number, descending, the order is Elm, Birch, Ash, Cedar, Fir, which differs from
    // the order of the names.
    const struct {
        const char* name;
        double height;
    } trees[] = {{"Ash", 12.5}, {"Birch", 30}, {"Cedar", 8}, {"Elm", 40.25}, {"Fir", 2}};
    for (const auto& tree : trees)
        AddCard(file.Db(), tree.name, {{QStringLiteral("Field1"), tree.height}});
    struct Row {
        const char* name;
        const char* sortField;
        bool descending;
        const char* condition;
        const char* start;
        QStringList found;  // each find in turn
    };
    // Ash and Elm have no r. By number from Elm, the finds give Birch, then Cedar past Ash, then
    // Fir, then wrap past Elm to Birch. When the current card is the only match, the search goes
    // full circle and still succeeds on that card.
    const Row rows[] = {
        {"by name",
         "CardName",
         false,
         "[CardName] LIKE '*r*'",
         "Ash",
         {"Birch", "Cedar", "Fir", "Birch"}},
        {"descending by number",
         "Field1",
         true,
         "[CardName] LIKE '*r*'",
         "Elm",
         {"Birch", "Cedar", "Fir", "Birch"}},
        {"the only match is the current card",
         "CardName",
         false,
         "[CardName] = 'Elm'",
         "Elm",
         {"Elm", "Elm"}},
        {"from the only card before the match",
         "CardName",
         false,
         "[CardName] = 'Ash'",
         "Fir",
         {"Ash"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto cards = file.Cards(QString::fromUtf8(row.sortField), row.descending);
        // A recordset of its own for each row, placed on the start card, keeps one row's position
        // from leaking into the next.
        ASSERT_TRUE(cards->FindFirst(QStringLiteral("[CardName] = '%1'").arg(row.start)));
        for (const QString& expected : row.found) {
            // The position is not reset between finds: each goes on from the card the last one
            // reached.
            ASSERT_TRUE(FindNextWrapping(*cards, QString::fromUtf8(row.condition)));
            EXPECT_EQ(NameOf(*cards), expected);
        }
    }
}

TEST(FindNextWrapping, FindingNothingKeepsTheCurrentCard) {
    SearchFile file({{"Ash", ""}, {"Birch", ""}, {"Cedar", ""}});
    for (const bool descending : {false, true}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        auto cards = file.Cards(QStringLiteral("CardName"), descending);
        // Birch is the middle one of three, so one step from the first card reaches it in either
        // direction.
        cards->MoveNext();
        ASSERT_EQ(NameOf(*cards), QStringLiteral("Birch"));
        EXPECT_FALSE(FindNextWrapping(*cards, QStringLiteral("[CardName] LIKE '*z*'")));
        EXPECT_EQ(NameOf(*cards), QStringLiteral("Birch"));
        // Positions count from 0, so the second card is at 1.
        EXPECT_EQ(cards->AbsolutePosition(), 1);
    }
}

// Without a current card (before the first, past the last) the search starts from the first.
TEST(FindNextWrapping, WithoutACurrentCardStartsFromTheFirst) {
    SearchFile file({{"Ash", ""}, {"Birch", ""}, {"Cedar", ""}});
    auto cards = file.Cards(QStringLiteral("CardName"));
    // One step back from the first card leaves the recordset before it, with no current card.
    cards->MovePrevious();
    ASSERT_TRUE(cards->IsBOF());
    // Ash and Cedar both match; getting Ash shows that the first card is itself tested and not
    // stepped over.
    ASSERT_TRUE(FindNextWrapping(*cards, QStringLiteral("[CardName] LIKE '*a*'")));
    EXPECT_EQ(NameOf(*cards), QStringLiteral("Ash"));
    cards->MoveLast();
    cards->MoveNext();
    ASSERT_TRUE(cards->IsEOF());
    ASSERT_TRUE(FindNextWrapping(*cards, QStringLiteral("[CardName] LIKE '*a*'")));
    EXPECT_EQ(NameOf(*cards), QStringLiteral("Ash"));
    // The last find stopped on Ash, the first card, so one step back is again before the first.
    // The failed search must leave the recordset there, not on a card.
    cards->MovePrevious();
    EXPECT_FALSE(FindNextWrapping(*cards, QStringLiteral("[CardName] = 'Oak'")));
    EXPECT_TRUE(cards->IsBOF());
}
