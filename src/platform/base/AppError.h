#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

// An error raised by Tabulon's models: a number, a description and the source that raised it.
// Windows never let one escape into Qt's event loop; see HandlerGuard.h.
class AppError : public std::runtime_error {
public:
    AppError(int32_t number, const QString& description, const QString& source = "Tabulon");

    int32_t Number() const { return number_; }
    const QString& Description() const { return description_; }
    const QString& Source() const { return source_; }

    // "Error n: description", the text the handler guard shows.
    QString MessageText() const;

private:
    int32_t number_;
    QString description_;
    QString source_;
};

// Error numbers of the forms runtime that the models raise.
namespace RuntimeError {
inline constexpr int32_t kOverflow = 6;
inline constexpr int32_t kSubscriptOutOfRange = 9;
inline constexpr int32_t kDivisionByZero = 11;
inline constexpr int32_t kTypeMismatch = 13;
inline constexpr int32_t kFileNotFound = 53;
inline constexpr int32_t kBadFileName = 52;
inline constexpr int32_t kInputPastEndOfFile = 62;
inline constexpr int32_t kPermissionDenied = 70;
inline constexpr int32_t kPathFileAccess = 75;
inline constexpr int32_t kInvalidProcedureCall = 5;
inline constexpr int32_t kModalFormOpen = 402;
inline constexpr int32_t kInvalidPicture = 481;
inline constexpr int32_t kCancel = 32755;  // a common dialog closed with Cancel
}  // namespace RuntimeError
