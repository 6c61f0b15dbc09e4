#include "cards/model/QueryNames.h"

#include "platform/jet/Schema.h"
#include "platform/resources/InterfaceTexts.h"

namespace QueryNames {
namespace {

constexpr int32_t kQueryWord = 928;

// The dialog's counter of proposals: it goes on for the program's whole run.
int32_t queryCounter = 0;

}  // namespace

QString Propose() {
    ++queryCounter;
    return General::LoadResText(kQueryWord) + QString::number(queryCounter);
}

int32_t Counter() {
    return queryCounter;
}

QString Problem(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("Please give the query a name.");
    if (!jet::IsValidObjectName(name)) {
        return QStringLiteral(
            "A query name can have at most 64 characters and cannot hold the characters "
            ". ! ` [ ] or control characters.");
    }
    return {};
}

}  // namespace QueryNames
