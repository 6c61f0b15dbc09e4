#pragma once

#include <QString>
#include <cstdint>

class QComboBox;

// The option dialogs' colour lists: every name of the colour table in proper case, sorted,
// each item keeping its table value so that a choice reads back as that value whatever order
// or letter case the table has.
namespace ColourList {

// "LIGHT BLUE" becomes "Light Blue": first letter of every word upper case, the rest lower.
QString ProperCase(const QString& name);

void Fill(QComboBox* list);

// Selects the item whose name equals ColourToName(value), letter case ignored; none when the
// table has no name for value.
void Select(QComboBox* list, int32_t value);

// The value of the selected item; fallback when nothing is selected.
int32_t SelectedValue(const QComboBox* list, int32_t fallback);

}  // namespace ColourList
