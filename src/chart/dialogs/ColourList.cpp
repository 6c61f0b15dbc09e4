/*
 * Fills a combo box with readable colour names and translates between its selection and colour
 * values. The sorted position says nothing about a colour, so selecting goes by name and reading
 * goes by the value stored with the item.
 */
#include "chart/dialogs/ColourList.h"

#include <QComboBox>

#include "platform/resources/Colours.h"

namespace ColourList {

QString ProperCase(const QString& name) {
    QString out = name.toLower();
    bool startOfWord = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            startOfWord = true;
        } else if (startOfWord) {
            c = c.toUpper();
            startOfWord = false;
        }
    }
    return out;
}

void Fill(QComboBox* list) {
    list->clear();
    for (const ColourEntry& entry : General::ColourTable) {
        if (entry.Name.isEmpty()) continue;
        list->addItem(ProperCase(entry.Name), entry.Value);
    }
    list->model()->sort(0);
    // Adding to an empty combo box selects its first item; this clears that, so a fresh list has
    // no choice made.
    list->setCurrentIndex(-1);
}

void Select(QComboBox* list, int32_t value) {
    const QString name = General::ColourToName(value);
    int found = -1;
    if (!name.isEmpty()) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemText(i).compare(name, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        }
    }
    list->setCurrentIndex(found);
}

int32_t SelectedValue(const QComboBox* list, int32_t fallback) {
    if (list->currentIndex() < 0) return fallback;
    return list->currentData().toInt();
}

}  // namespace ColourList
