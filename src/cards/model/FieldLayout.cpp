/*
 * Turns a table's columns into placements in column order. For each column the control is chosen
 * by name first and by kind second, the highest number of its name family is updated, and the
 * place, texts and choices are read only when the column is a user field. The count of keyword
 * columns is kept in Read and advanced by ControlFor, so the outcome depends on the order of the
 * columns.
 */
#include "cards/model/FieldLayout.h"

#include "cards/model/CardFile.h"
#include "platform/jet/TableDef.h"
#include "platform/text/SharedFunctions.h"

namespace {

using FieldKind::Control;

bool NameIs(const QString& name, const char* word) {
    return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool StartsWith(const QString& name, const char* family) {
    return name.startsWith(QLatin1String(family), Qt::CaseInsensitive);
}

// The family number of a user column's name, by the name itself.
void CountName(FieldLayout& layout, const QString& name) {
    // The name decides the family, not the stored kind, so a column without a "FieldType" still
    // counts. The kind passed on only tells NumberInName how many letters to skip, and kText
    // serves for every name in "Field".
    if (StartsWith(name, "Field")) {
        // Taking the maximum means gaps are not filled: Field2, Field7 and Field3 leave 7. A name
        // without a readable number gives 0 and changes nothing.
        layout.HighestFieldNumber =
            std::max(layout.HighestFieldNumber, FieldKind::NumberInName(name, FieldKind::kText));
    } else if (StartsWith(name, "URL")) {
        layout.HighestURLNumber = std::max(layout.HighestURLNumber,
                                           FieldKind::NumberInName(name, FieldKind::kWebAddress));
    } else if (StartsWith(name, "Resource")) {
        layout.HighestResourceNumber = std::max(
            layout.HighestResourceNumber, FieldKind::NumberInName(name, FieldKind::kLinkedFile));
    }
}

Control ControlFor(const QString& name, int32_t kind, bool designMode, int* keywordsSeen) {
    if (NameIs(name, "CardName")) return Control::Name;
    if (NameIs(name, "FreeText")) return Control::FreeText;
    if (NameIs(name, "Picture")) return Control::Picture;
    // Columns are counted as they are met, whatever digit their name ends in. A seventh one falls
    // through to the tests below, where a fixed kind makes it a text box.
    if (StartsWith(name, "Keyword") && *keywordsSeen < 6) {
        ++*keywordsSeen;
        return Control::Keyword;
    }
    // This has to come before the test for fixed kinds: a column without the property reads as
    // kind 0, which is fixed, and would otherwise show as a text box.
    if (NameIs(name, "AlterTempField")) return Control::None;
    if (FieldKind::IsFixed(kind)) return Control::TextBox;
    return FieldKind::ControlOf(kind, designMode);
}

int IntegerProperty(const jet::Properties& properties, const char* name) {
    return General::NearestInt(CardFile::GetProperty(properties, QLatin1String(name)).toDouble());
}

}  // namespace

FieldLayout FieldLayout::Read(const jet::TableDef& table, bool designMode) {
    FieldLayout layout;
    int keywordsSeen = 0;
    const std::vector<jet::FieldSpec> specs = table.FieldSpecs();
    const std::vector<jet::Field> columns = table.Fields();
    // The two lists are read by the same index and so must be in the same order; the double bound
    // stops at the shorter one.
    for (size_t i = 0; i < specs.size() && i < columns.size(); ++i) {
        const jet::FieldSpec& spec = specs[i];
        const jet::Properties properties = columns[i].FieldProperties();
        FieldPlacement field;
        field.Ordinal = spec.OrdinalPosition;
        field.Name = spec.Name;
        field.Kind = CardFile::GetProperty(properties, QStringLiteral("FieldType")).toInt();
        field.Control = ControlFor(spec.Name, field.Kind, designMode, &keywordsSeen);
        CountName(layout, spec.Name);
        // Columns with a fixed control or with none keep the default placement, and their place
        // and text properties are not read.
        const bool userField = field.Control != Control::None && field.Control != Control::Name &&
                               field.Control != Control::FreeText &&
                               field.Control != Control::Picture &&
                               field.Control != Control::Keyword;
        if (userField) {
            // Decided by the control, not by FieldKind::HasLabel: a column of kind 0 under an
            // ordinary name shows as a text box and gets a label here, while HasLabel(0) is false.
            field.HasLabel = field.Control == Control::TextBox ||
                             field.Control == Control::DatePicker || field.Control == Control::List;
            field.FieldPos = {IntegerProperty(properties, "FieldLeft"),
                              IntegerProperty(properties, "FieldTop")};
            field.FieldWidth = IntegerProperty(properties, "FieldWidth");
            field.LabelPos = {IntegerProperty(properties, "LabelLeft"),
                              IntegerProperty(properties, "LabelTop")};
            field.LabelWidth = IntegerProperty(properties, "LabelWidth");
            field.Visible =
                CardFile::GetProperty(properties, QStringLiteral("FieldVisible")).toBool();
            field.Label =
                CardFile::GetProperty(properties, QStringLiteral("FieldLabel")).toString();
            field.Format =
                CardFile::GetProperty(properties, QStringLiteral("FieldFormat")).toString();
            QString choices =
                CardFile::GetProperty(properties, QStringLiteral("FieldChoices")).toString();
            // An empty text is not split, so a field without choices keeps an empty list.
            if (!choices.isEmpty()) field.Choices = General::SplitCommaList(choices);
        }
        layout.Fields.push_back(field);
    }
    return layout;
}
