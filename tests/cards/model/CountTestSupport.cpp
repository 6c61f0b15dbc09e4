#include "cards/model/CountTestSupport.h"

#include "cards/model/CardTestFiles.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"

CountCardFile::CountCardFile() {
    path_ = folder_.filePath(QStringLiteral("counted.tbr"));
    CardFile::CreateNewDataBase(path_, 4);
    file_ = CardFile::OpenDatabase(path_, false);
}

int CountCardFile::AddField(const QString& name, int32_t kind, const QString& format,
                            const QString& label) {
    jet::TableDef table = file_->MainTableDef();
    const jet::Field field = table.AppendField(CardFile::ColumnSpecFor(name, kind));
    const jet::Properties properties = field.FieldProperties();
    CardFile::SetProperty(properties, QStringLiteral("FieldType"),
                          QVariant::fromValue<qint32>(kind));
    CardFile::SetProperty(properties, QStringLiteral("FieldLabel"), label);
    // A field without a format gets no such property, instead of one holding an empty text.
    if (!format.isEmpty()) CardFile::SetProperty(properties, QStringLiteral("FieldFormat"), format);
    return field.OrdinalPosition();
}

void CountCardFile::AddCard(const QString& name,
                            const std::vector<std::pair<QString, QVariant>>& values) {
    ::AddCard(Db(), name, values);
}

std::set<QString> CountCardFile::Found(const QString& condition) {
    std::set<QString> names;
    auto cards = Db().OpenDynaset(CardFile::kCardTable, condition);
    // Conditions that match nothing are ordinary here, so this returns before MoveFirst, which
    // needs a row to go to.
    if (cards->RecordCount() == 0) return names;
    for (cards->MoveFirst(); !cards->IsEOF(); cards->MoveNext()) {
        names.insert(cards->Value(QStringLiteral("CardName")).toString());
    }
    return names;
}

jet::Field FakeCountOwner::MainField(int ordinal) const {
    return file_->MainTableDef().FieldAt(ordinal);
}

int32_t FakeCountOwner::FieldType(const jet::Field& field) const {
    return CardFile::GetProperty(field.FieldProperties(), QStringLiteral("FieldType")).toInt();
}

QString FakeCountOwner::FieldFormat(const jet::Field& field) const {
    return CardFile::GetProperty(field.FieldProperties(), QStringLiteral("FieldFormat")).toString();
}
