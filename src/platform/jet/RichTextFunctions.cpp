/*
 * Lets SQL conditions read rich text by the words it shows. A text that starts as RTF is reduced
 * to its plain text; other values, and RTF the reader refuses, come back as they are.
 */
#include "platform/jet/RichTextFunctions.h"

#include <sqlite3.h>

#include <QString>

#include "platform/base/AppError.h"
#include "platform/jet/JetError.h"
#include "platform/richtext/Rtf.h"

namespace jet {
namespace {

void PlainText(sqlite3_context* context, int, sqlite3_value** argv) {
    // Nulls, numbers and blobs keep their type, so a null stays null in the condition.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        return sqlite3_result_value(context, argv[0]);
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const QString text = QString::fromUtf8(bytes, sqlite3_value_bytes(argv[0]));
    QString plain = text;
    // The trim serves the test alone: the reader gets the text with its leading blanks.
    if (text.trimmed().startsWith(QLatin1String("{\\rtf"))) {
        try {
            plain = Rtf::PlainText(text);
        } catch (const AppError&) {
            // Too long to read: matched as it stands.
        }
    }
    const QByteArray result = plain.toUtf8();
    sqlite3_result_text64(context, result.constData(), static_cast<sqlite3_uint64>(result.size()),
                          SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

void RegisterRichTextFunctions(sqlite3* db) {
    Check(sqlite3_create_function_v2(db, "tb_plaintext", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                     nullptr, PlainText, nullptr, nullptr, nullptr),
          db);
}

}  // namespace jet
