#include "platform/controls/WidgetFunctions.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QListWidget>
#include <QWidget>

#include "platform/text/Cp1252.h"
#include "platform/text/SharedFunctions.h"

namespace General {

namespace {

// 96 dots per inch in dots per metre.
constexpr int kReferenceDotsPerMetre = 3780;

}  // namespace

int32_t TextExtentWidth(const QFont& font, const QString& text) {
    // Measured on a 96-dpi surface so that the width does not depend on the screen; the text
    // goes through the one-byte code page first, as the reports that use it are written.
    QImage reference(1, 1, QImage::Format_ARGB32);
    reference.setDotsPerMeterX(kReferenceDotsPerMetre);
    reference.setDotsPerMeterY(kReferenceDotsPerMetre);
    const QFontMetricsF metrics(font, &reference);
    return NearestInt(metrics.horizontalAdvance(Cp1252::Decode(Cp1252::Encode(text))));
}

QIcon IconToPicture(const QIcon& icon) {
    return icon;
}

void SetClientHeight(QWidget* window, int32_t height) {
    if (window) window->resize(window->width(), height);
}

void SetClientWidth(QWidget* window, int32_t width) {
    if (window) window->resize(width, window->height());
}

void SelectListItem(QComboBox* list, const QString& value) {
    if (!list) return;
    list->setCurrentIndex(list->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void SelectListItem(QListWidget* list, const QString& value) {
    if (!list) return;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == value) {
            list->setCurrentRow(i);
            return;
        }
    }
    list->setCurrentRow(-1);
    list->clearSelection();
}

int16_t SelectedOptionIndex(const QList<QAbstractButton*>& options) {
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options[i] && options[i]->isChecked()) return static_cast<int16_t>(i);
    }
    return -1;
}

void DisconnectChildren(QObject& window) {
    for (QObject* child : window.findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, &window, nullptr);
        child->removeEventFilter(&window);
    }
}

}  // namespace General
