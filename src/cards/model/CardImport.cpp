/*
 * Turns the records of a delimited file into cards and words the result for the user. MatchFields
 * first settles which card field takes each column; Import adds the field kinds, then takes each
 * record from AddNew to Update inside one transaction. A failing record is either skipped, ends
 * the import with the earlier cards kept, or, when the transaction itself is lost, is thrown on to
 * the caller. The counts and reasons gather in an Outcome, which Summary puts into sentences.
 */
#include "cards/model/CardImport.h"

#include <QStringList>
#include <algorithm>

#include "cards/model/CardFile.h"
#include "cards/model/DelimitedFile.h"
#include "cards/model/FieldCaptions.h"
#include "cards/model/FieldKind.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"
#include "platform/jet/PageCache.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"
#include "platform/jet/Transaction.h"
#include "platform/text/LocaleConversions.h"

namespace CardImport {
namespace {

namespace Error = jet::Error;

// Where one column of the file goes. An Ordinal of -1 means that no field takes it; Kind stays
// text for the card's name and for unmatched columns.
struct Target {
    int Ordinal = -1;
    int32_t Kind = FieldKind::kText;
};

int32_t KindOf(const jet::Field& field) {
    return CardFile::GetProperty(field.FieldProperties(), QStringLiteral("FieldType")).toInt();
}

// A field without the property gives an empty label, which matches no column because MatchFields
// passes over empty column labels.
QString LabelOf(const jet::Field& field) {
    return CardFile::GetProperty(field.FieldProperties(), QStringLiteral("FieldLabel"))
        .toString()
        .trimmed();
}

// A text as the field's kind reads it in the user's locale (dates, numbers, amounts), so that
// the engine converts only what the locale could not; other kinds take the text as it stands.
QVariant ValueFor(const QString& text, int32_t kind) {
    std::optional<double> read;
    switch (kind) {
        case FieldKind::kWholeNumber:
        case FieldKind::kDecimalNumber:
            read = General::TextToNumber(text);
            break;
        case FieldKind::kCurrency:
            read = General::TextToCurrency(text);
            break;
        case FieldKind::kDate:
        case FieldKind::kTime:
        case FieldKind::kDateTime:
            read = General::TextToDateSerial(text);
            break;
        default:
            break;
    }
    // The test asks whether a reading was made, not what it is: a text read as 0 goes on as the
    // number 0. An unread text goes on unchanged and may still fail in SetValue.
    return read ? QVariant(*read) : QVariant(text);
}

// A text too long for its field is named as the card window names it.
AppError TooLongFor(const jet::Field& field, const AppError& error) {
    // The number is kept, so that SkipsTheCard still recognises the error; only the description
    // changes.
    return AppError(error.Number(), FieldCaptions::TooLong(field), error.Source());
}

// The failures of a card that leave the card out and let the import go on.
bool SkipsTheCard(int32_t number) {
    switch (number) {
        case Error::kDuplicateKey:
        case Error::kRequired:
        case Error::kZeroLength:
        case Error::kIndexNull:
        case Error::kFieldTooSmall:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::vector<int> MatchFields(const jet::TableDef& cardTable, const DelimitedFile& file) {
    // At least one element, so that the name's place at index 0 exists even when the file reports
    // no fields.
    std::vector<int> ordinals(static_cast<size_t>(std::max(file.NumberOfFields(), 1)), -1);
    ordinals[0] = cardTable.FieldByName(QStringLiteral("CardName")).OrdinalPosition();
    const std::vector<jet::Field> fields = cardTable.Fields();
    const auto sameLabel = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    };
    QStringList labels;
    for (size_t i = 0; i < ordinals.size(); ++i)
        labels << file.FieldLabel(static_cast<int32_t>(i)).trimmed();
    for (size_t i = 1; i < ordinals.size(); ++i) {
        const QString& label = labels[static_cast<qsizetype>(i)];
        if (label.isEmpty()) continue;
        // The columns before this one with its label each took a field of that label.
        int earlier = 0;
        // Counting from 1 leaves out column 0, which goes to the card's name whatever its label.
        for (size_t j = 1; j < i; ++j)
            earlier += sameLabel(labels[static_cast<qsizetype>(j)], label);
        for (const jet::Field& field : fields) {
            if (FieldKind::IsFixed(KindOf(field)) || !sameLabel(LabelOf(field), label)) continue;
            // Counts down over the fields with this label. For the second of two "Phone" columns
            // earlier is 1: the first such field fails the test and lowers it to 0, the second is
            // taken. With too few fields the loop runs out and the ordinal stays -1.
            if (earlier-- == 0) {
                ordinals[i] = field.OrdinalPosition();
                break;
            }
        }
    }
    return ordinals;
}

Outcome Import(jet::Database& db, jet::Recordset& cards, const jet::TableDef& cardTable,
               DelimitedFile& file) {
    const std::vector<int> ordinals = MatchFields(cardTable, file);
    std::vector<Target> targets(ordinals.size());
    for (size_t i = 0; i < ordinals.size(); ++i) {
        targets[i].Ordinal = ordinals[i];
        // The kinds are looked up once here, not again for each record.
        if (i > 0 && ordinals[i] >= 0) targets[i].Kind = KindOf(cardTable.FieldAt(ordinals[i]));
    }
    const int nameOrdinal = targets[0].Ordinal;

    Outcome outcome;
    // Declared before the transaction, so it is destroyed after it.
    const jet::PageCache pages(db);
    jet::Transaction all(db);
    QStringList record;
    while (file.GetRecords(record)) {
        // Also true for a record with no fields at all. Such records count neither as imported nor
        // as skipped. The fields are not trimmed here, so one holding only spaces is still tried
        // as a card.
        if (std::all_of(record.begin(), record.end(), [](const QString& f) { return f.isEmpty(); }))
            continue;
        // The inner handlers only reword an error and throw it again; the outer one decides
        // whether to skip, stop or give up.
        try {
            cards.AddNew();
            try {
                cards.SetValue(nameOrdinal, record.value(0).trimmed());
            } catch (const AppError& error) {
                if (error.Number() != Error::kFieldTooSmall) throw;
                throw TooLongFor(cardTable.FieldAt(nameOrdinal), error);
            }
            // Records may be shorter or longer than the label line: with five columns, a record of
            // three fields sets at most the name and columns 1 and 2, and fields past the fifth
            // are ignored.
            const qsizetype count = std::min<qsizetype>(record.size(), targets.size());
            for (qsizetype i = 1; i < count; ++i) {
                const Target& target = targets[static_cast<size_t>(i)];
                // An empty field is not written, so the column stays as AddNew left it.
                if (target.Ordinal < 0 || record[i].isEmpty()) continue;
                try {
                    cards.SetValue(target.Ordinal, ValueFor(record[i], target.Kind));
                } catch (const AppError& error) {
                    if (error.Number() == Error::kFieldTooSmall)
                        throw TooLongFor(cardTable.FieldAt(target.Ordinal), error);
                    // Names the column and the offending text but keeps the number, on which the
                    // choice between skipping and stopping rests.
                    throw AppError(error.Number(),
                                   QStringLiteral("The field '%1' cannot hold '%2': %3")
                                       .arg(file.FieldLabel(static_cast<int32_t>(i)).trimmed(),
                                            record[i], error.Description()));
                }
            }
            cards.Update();
            ++outcome.Imported;
        } catch (const AppError& error) {
            // A half-filled card must be dropped before the next AddNew. The mode is tested
            // because the failure may have come when no edit was open.
            if (cards.EditMode() != jet::Recordset::kEditNone) cards.CancelUpdate();
            // A full disk makes the engine give up the whole transaction: no card is kept.
            if (all.Lost()) throw;
            if (!SkipsTheCard(error.Number())) {
                // The break leaves only the reading loop, so the commit below still keeps the
                // cards stored before this record.
                outcome.Stop = error;
                outcome.StopLine = file.RecordLine();
                break;
            }
            // The old count is compared, so only the first skipped record leaves its line and
            // reason.
            if (outcome.Skipped++ == 0) {
                outcome.FirstSkippedLine = file.RecordLine();
                outcome.FirstSkipReason = error.Description();
            }
        }
    }
    // Reached at the end of the file and after a stop alike. It lies outside the try, so a failure
    // here goes to the caller.
    all.Commit();
    return outcome;
}

QString Summary(const Outcome& outcome, const QString& fileName) {
    QStringList lines;
    if (outcome.Stop) {
        lines << QStringLiteral("The import from %1 stopped at line %2. Error %3: %4")
                     .arg(fileName)
                     .arg(outcome.StopLine)
                     .arg(outcome.Stop->Number())
                     .arg(outcome.Stop->Description());
    }
    // Given after a stop as well, since the earlier cards were kept; a count of 0 takes the
    // plural.
    lines << (outcome.Imported == 1
                  ? QStringLiteral("1 card was imported.")
                  : QStringLiteral("%1 cards were imported.").arg(outcome.Imported));
    if (outcome.Skipped > 0) {
        lines << QStringLiteral("%1 left out, the first at line %2: %3")
                     .arg(outcome.Skipped == 1
                              ? QStringLiteral("1 line was")
                              : QStringLiteral("%1 lines were").arg(outcome.Skipped))
                     .arg(outcome.FirstSkippedLine)
                     .arg(outcome.FirstSkipReason);
    }
    return lines.join(u'\n');
}

}  // namespace CardImport
