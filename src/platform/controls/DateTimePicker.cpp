#include "platform/controls/DateTimePicker.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLocale>
#include <QSignalBlocker>

DateTimePicker::DateTimePicker(QWidget* parent)
    : QWidget(parent), check_(new QCheckBox(this)), editor_(new QDateTimeEdit(this)) {
    editor_->setCalendarPopup(true);
    // Dates and times as they read, without a time zone that could move them.
    editor_->setTimeSpec(Qt::UTC);
    editor_->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC));
    check_->hide();
    SetCustomFormat(QString());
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
    } else {
        check_->setChecked(true);
        const QDateTime when = value.toDateTime();
        editor_->setDateTime(QDateTime(when.date(), when.time(), Qt::UTC));
    }
    EnableEditor(check_->isChecked() || !CheckBox());
    settingValue_ = false;
    if (had != Value().isValid() || before != editor_->dateTime()) emit Change();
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
