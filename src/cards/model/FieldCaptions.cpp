#include "cards/model/FieldCaptions.h"

#include <QRegularExpression>
#include <vector>

#include "cards/model/CardFile.h"
#include "cards/model/FieldKind.h"
#include "platform/base/AppError.h"
#include "platform/jet/ConditionTranslator.h"
#include "platform/jet/Field.h"
#include "platform/jet/TableDef.h"
#include "platform/resources/InterfaceTexts.h"

namespace FieldCaptions {

namespace {

constexpr int32_t kNameCaption = 820;
constexpr int32_t kKeywordsCaption = 823;

// A caption of the card ("Name:") as a name, without its colon.
QString CaptionText(int32_t id) {
    QString text = General::LoadResText(id).trimmed();
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text;
}

// Whether a name is one the card window gives the user fields it makes ("Field" N, "URL" N,
// "Resource" N), which the user never sees.
bool IsNameOfAUserField(const QString& name) {
    static const QRegularExpression made(QStringLiteral("^(Field|URL|Resource)[0-9]+$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return made.match(name).hasMatch();
}

}  // namespace

QString Of(const jet::Field& field) {
    const jet::Properties properties = field.FieldProperties();
    switch (CardFile::GetProperty(properties, QStringLiteral("FieldType")).toInt()) {
        case FieldKind::kCardName:
            return CaptionText(kNameCaption);
        case FieldKind::kKeyword:
            return CaptionText(kKeywordsCaption);
        case FieldKind::kFreeText:
        case FieldKind::kPicture:
            return field.Name();
        default:
            break;
    }
    const QString label =
        CardFile::GetProperty(properties, QStringLiteral("FieldLabel")).toString();
    return label.isEmpty() ? field.Name() : label;
}

QString TooLong(const jet::Field& field) {
    return QStringLiteral("The field '%1' takes at most %2 characters.")
        .arg(Of(field))
        .arg(field.Size());
}

QString ConditionProblem(const jet::TableDef& table, const QString& condition) {
    std::vector<jet::ConditionTranslator::Column> columns;
    for (const jet::Field& field : table.Fields())
        columns.push_back({field.Name(), field.Type(), {}, Of(field)});
    // A user field that is gone has no label left to name it by; another name that is no field
    // is named as written.
    const jet::ConditionTranslator translator(std::move(columns), [](const QString& name) {
        return IsNameOfAUserField(name)
                   ? QStringLiteral("it names a field the cards no longer have.")
                   : QString();
    });
    try {
        translator.Translate(condition);
    } catch (const AppError& error) {
        return error.Description();
    }
    return {};
}

}  // namespace FieldCaptions
