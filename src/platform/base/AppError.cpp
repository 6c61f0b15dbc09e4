/*
 * Carries an error's number, description and source, with the description also available through
 * what().
 */
#include "platform/base/AppError.h"

AppError::AppError(int32_t number, const QString& description, const QString& source)
    : std::runtime_error(description.toStdString()),
      number_(number),
      description_(description),
      source_(source) {}

QString AppError::MessageText() const {
    // The description is filled in last, so percent signs in it are not taken for places.
    return QStringLiteral("Error %1: %2").arg(number_).arg(description_);
}
