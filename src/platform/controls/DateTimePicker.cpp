#include "platform/controls/DateTimePicker.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLocale>
#include <QSignalBlocker>
#include <algorithm>

DateTimePicker::DateTimePicker(QWidget* parent)
    : QWidget(parent), check_(new QCheckBox(this)), editor_(new QDateTimeEdit(this)) {
    editor_->setCalendarPopup(true);
    // Dates and times as they read, without a time zone that could move them.
    editor_->setTimeSpec(Qt::UTC);
    editor_->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC));
    check_->hide();
    SetCustomFormat(QString());
    // The editor's own reading of a part being typed, where the keyboard leaves it or Enter
    // ends it, is read here first for a year typed short.
    editor_->installEventFilter(this);
    connect(editor_, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (settingValue_) return;
        // Editing the date gives the picker a value.
        if (check_->isVisible() && !check_->isChecked()) {
            const QSignalBlocker blocker(check_);
            check_->setChecked(true);
        }
        emit Change();
    });
    connect(check_, &QCheckBox::toggled, this, [this](bool ticked) {
        EnableEditor(ticked || check_->isHidden());
        if (!settingValue_) emit Change();
    });
}

void DateTimePicker::SetCheckBox(bool shown) {
    check_->setVisible(shown);
    EnableEditor(!shown || check_->isChecked());
    Arrange();
}

bool DateTimePicker::CheckBox() const {
    return !check_->isHidden();
}

QVariant DateTimePicker::Value() const {
    if (CheckBox() && !check_->isChecked()) return QVariant();
    return editor_->dateTime();
}

void DateTimePicker::SetValue(const QVariant& value) {
    settingValue_ = true;
    const bool had = Value().isValid();
    const QDateTime before = editor_->dateTime();
    if (value.isNull() || !value.toDateTime().isValid()) {
        check_->setChecked(false);
        editor_->setDateTime(before);
    } else {
        check_->setChecked(true);
        const QDateTime when = value.toDateTime();
        editor_->setDateTime(QDateTime(when.date(), when.time(), Qt::UTC));
    }
    EnableEditor(check_->isChecked() || !CheckBox());
    settingValue_ = false;
    if (had != Value().isValid() || before != editor_->dateTime()) emit Change();
}

void DateTimePicker::Settle() {
    if (!editor_->isEnabled() || editor_->isReadOnly()) return;
    ReadShortYear();
    editor_->interpretText();
}

// Qt keeps a four-digit year typed with one or two digits as a part it cannot read yet, and gives
// it up for the year held when it is read. Such a year reads as the program reads two-digit years
// elsewhere (in conditions): 30 to 99 as 1930 to 1999, 0 to 29 as 2000 to 2029.
namespace {
constexpr int kFirstShortYear = 30;  // 30 reads as 1930, 29 as 2029
}  // namespace

void DateTimePicker::ReadShortYear() {
    if (editor_->currentSection() != QDateTimeEdit::YearSection ||
        !editor_->displayFormat().contains(QLatin1String("yyyy"))) {
        return;
    }
    const QString typed = editor_->sectionText(QDateTimeEdit::YearSection);
    bool number = false;
    const int digits = typed.toInt(&number);
    if (!number || typed.size() > 2 || digits < 0) return;
    const QDate held = editor_->date();
    const int year = digits < kFirstShortYear ? 2000 + digits : 1900 + digits;
    const QDate month(year, held.month(), 1);
    // The 29th of February of a year without one is the 28th.
    const QDate date = month.addDays(std::min(held.day(), month.daysInMonth()) - 1);
    if (date < editor_->minimumDate() || date > editor_->maximumDate()) return;
    editor_->setDate(date);
}

bool DateTimePicker::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_) {
        const bool leaving = event->type() == QEvent::FocusOut;
        const auto* key =
            event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        const bool ending =
            key != nullptr && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        if (leaving || ending) ReadShortYear();
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The editor's pattern for a display pattern in the picker's tokens.
QString EditorPattern(const QString& format) {
    QString pattern = format;
    if (pattern.isEmpty()) {
        pattern = QLocale().dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                  QLocale().timeFormat(QLocale::ShortFormat);
    }
    pattern.replace(QLatin1String("tt"), QLatin1String("AP"));
    return pattern;
}

}  // namespace

void DateTimePicker::SetCustomFormat(const QString& format) {
    editor_->setDisplayFormat(EditorPattern(format));
}

QString DateTimePicker::DisplayText(const QVariant& value, const QString& format) {
    if (value.isNull() || !value.toDateTime().isValid()) return {};
    const QDateTime when = value.toDateTime();
    return QLocale().toString(QDateTime(when.date(), when.time(), Qt::UTC), EditorPattern(format));
}

void DateTimePicker::SetReadOnly(bool readOnly) {
    editor_->setReadOnly(readOnly);
    check_->setEnabled(!readOnly);
}

// Disabling the editor that has the keyboard would leave no control with it (Qt takes the focus
// from a box whose parent it disables): the keyboard goes to the check box beside it first.
void DateTimePicker::EnableEditor(bool enable) {
    if (!enable && check_->isEnabled() && !check_->isHidden()) {
        const QWidget* focus = window()->focusWidget();
        if (focus != nullptr && (focus == editor_ || editor_->isAncestorOf(focus))) {
            check_->setFocus(Qt::OtherFocusReason);
        }
    }
    editor_->setEnabled(enable);
}

void DateTimePicker::resizeEvent(QResizeEvent*) {
    Arrange();
}

void DateTimePicker::Arrange() {
    const int box = CheckBox() ? height() : 0;
    check_->setGeometry(0, 0, box, height());
    editor_->setGeometry(box, 0, std::max(0, width() - box), height());
}
