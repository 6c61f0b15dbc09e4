#pragma once

#include <QString>
#include <cstdint>

// The kinds of card field, held as a Long in each column's property "FieldType": which
// control shows the field, how its column is stored, which keys its box takes and how it is
// counted. A column without the property reads as kind 0.
namespace FieldKind {

inline constexpr int32_t kCardName = 0;
inline constexpr int32_t kFreeText = 1;
inline constexpr int32_t kPicture = 2;
inline constexpr int32_t kText = 3;
inline constexpr int32_t kWholeNumber = 4;
inline constexpr int32_t kDecimalNumber = 5;
inline constexpr int32_t kCurrency = 6;
inline constexpr int32_t kDate = 7;
inline constexpr int32_t kTime = 8;
inline constexpr int32_t kDateTime = 9;
inline constexpr int32_t kOnOff = 10;
inline constexpr int32_t kList = 11;
inline constexpr int32_t kWebAddress = 12;
inline constexpr int32_t kLinkedFile = 13;
inline constexpr int32_t kKeyword = 14;

// The control that shows a field on the card.
enum class Control {
    None,        // a code outside 0 to 14: no control
    Name,        // txtName, fixed
    FreeText,    // txtFreeText, fixed
    Picture,     // picPicture, fixed
    TextBox,     // a txtField element
    DatePicker,  // a DTPicker element
    CheckBox,    // a chkField element, its caption the label
    List,        // a cmbField element
    WebAddress,  // a cmdURL element
    LinkedFile,  // a cmdResource element
    Keyword,     // the next txtKeyWord element, fixed
};

// In design mode dates, times and lists show as text boxes.
Control ControlOf(int32_t kind, bool designMode);
// True for the kinds that have a lblFieldLabel beside their control (3 to 9 and 11).
bool HasLabel(int32_t kind);
bool IsFixed(int32_t kind);
bool IsDate(int32_t kind);

// The display pattern a field takes when it is given this kind: "General Number", "Fixed",
// "Currency", "dd MMM yyyy", "HH:mm", "dd MMM yyyy HH:mm"; empty for the others.
QString DefaultFormat(int32_t kind);
// The data-definition type word of a column of this kind ("TEXT", "LONG", ...); empty for the
// fixed kinds and unknown codes.
QString TypeName(int32_t kind);
// The mode of the shared key filter for a field's text box: "I" whole numbers, "R" real
// numbers; empty when every key passes.
QString KeyFilterMode(int32_t kind);
// How the count window compares the field's values: 0 text, 1 number, 2 date, 3 currency.
int32_t CountDataType(int32_t kind);

// The number in a user column's name ("Field12" gives 12, "URL2" 2, "Resource3" 3), read from
// the 6th, 4th and 9th character as the leading-number reading gives it; 0 for any other kind.
int32_t NumberInName(const QString& name, int32_t kind);
// True when the column is a user field in the sense of the field lists: its name begins with
// "Field", letter case ignored.
bool IsUserFieldName(const QString& name);

}  // namespace FieldKind
