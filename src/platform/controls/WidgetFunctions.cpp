#include "platform/controls/WidgetFunctions.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QSet>
#include <QWidget>
#include <algorithm>

#include "platform/base/ParallelParts.h"
#include "platform/text/Cp1252.h"
#include "platform/text/SharedFunctions.h"

namespace General {

namespace {

// 96 dots per inch in dots per metre.
constexpr int kReferenceDotsPerMetre = 3780;
// Texts are measured by several threads only when there are at least this many for each.
constexpr size_t kTextsPerThread = 10000;

// The text as it is after the one-byte code page; Latin-1 characters come back as they are.
QString InCodePage(const QString& text) {
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF);
    });
    return latin1 ? text : Cp1252::Decode(Cp1252::Encode(text));
}

// A font like font with data of its own: a font's data keeps the glyphs of one thread only, so a
// thread measuring with data another thread uses looks its glyphs up again for every text.
QFont Unshared(const QFont& font) {
    return QFont(font.families()).resolve(font);
}

QImage ReferenceSurface() {
    QImage reference(1, 1, QImage::Format_ARGB32);
    reference.setDotsPerMeterX(kReferenceDotsPerMetre);
    reference.setDotsPerMeterY(kReferenceDotsPerMetre);
    return reference;
}

// Measures texts on a 96-dpi surface so that widths do not depend on the screen; a text goes
// through the one-byte code page first, as the reports that use the widths are written.
class ReferenceMetrics {
  public:
    explicit ReferenceMetrics(const QFont& font)
        : surface_(ReferenceSurface()), metrics_(font, &surface_) {}
    int32_t Width(const QString& text) const {
        return NearestInt(metrics_.horizontalAdvance(InCodePage(text)));
    }

  private:
    QImage surface_;
    QFontMetricsF metrics_;
};

}  // namespace

int32_t TextExtentWidth(const QFont& font, const QString& text) {
    return ReferenceMetrics(font).Width(text);
}

int32_t WidestTextExtent(const QFont& font, const std::vector<QString>& texts) {
    // Shaping a text takes microseconds, so many are shared out among threads, each with a
    // font of its own; a text repeated within a thread's share is measured once.
    const size_t threads = PartsFor(texts.size(), kTextsPerThread);
    std::vector<QFont> fonts;
    for (size_t part = 0; part < threads; ++part) fonts.push_back(Unshared(font));
    std::vector<int32_t> widest(threads, 0);
    RunInParts(threads, texts.size(), [&](size_t part, size_t begin, size_t end) {
        const ReferenceMetrics metrics(fonts[part]);
        QSet<QStringView> measured;
        for (size_t i = begin; i < end; ++i) {
            if (measured.contains(texts[i])) continue;
            measured.insert(texts[i]);
            widest[part] = std::max(widest[part], metrics.Width(texts[i]));
        }
    });
    return *std::max_element(widest.begin(), widest.end());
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

void EnableControls(const QList<QWidget*>& controls, bool enabled) {
    for (QWidget* control : controls) {
        control->setEnabled(enabled);
        // Disabling moved the keyboard on, were it there; what is left is the memory of it.
        if (!enabled) control->clearFocus();
    }
}

int16_t SelectedOptionIndex(const QList<QAbstractButton*>& options) {
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (options[i] && options[i]->isChecked()) return static_cast<int16_t>(i);
    }
    return -1;
}

int32_t TypedKeyAscii(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Escape:
            return 27;
        default:
            break;
    }
    const QList<uint> typed = key.text().toUcs4();
    if (typed.size() != 1) return 0;
    // Tab's "\t" and the DEL that some keyboards give the Delete key type nothing.
    const char32_t code = typed.front();
    return code >= 0x20 && QChar::isPrint(code) ? static_cast<int32_t>(code) : 0;
}

bool IsAltLetterKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (!modifiers.testFlag(Qt::AltModifier)) return false;
    if (modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::GroupSwitchModifier)) {
        return false;
    }
    const QString text = key.text();
    return !text.isEmpty() && text.front().isPrint();
}

void DisconnectChildren(QObject& window) {
    for (QObject* child : window.findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, &window, nullptr);
        child->removeEventFilter(&window);
    }
}

}  // namespace General
