#include "frame/LinkRequest.h"

#include "platform/base/AppError.h"

// Positions below count from 0; the loop mirrors the request grammar: "[" command "]", with
// the cursor left on the closing "]", so that any text after the first command is refused.
LinkRequest ParseLinkRequest(const QString& request) {
    LinkRequest result;
    qsizetype p = 0;
    while (p < request.size() - 1) {
        if (request[p] != u'[') {
            result.Refused = true;
            break;
        }
        const qsizetype q = request.indexOf(u']', p);
        if (q < 0) {
            result.Refused = true;  // an unclosed "[" could never move the scan on
            break;
        }
        const QString cmd = request.mid(p + 1, q - p - 1);
        p = q;
        const qsizetype k = cmd.indexOf(u'(');
        if (k < 0) continue;
        if (cmd.left(k).toLower() != QLatin1String("open")) continue;
        result.OpenVerbSeen = true;
        const qsizetype pathLength = cmd.size() - k - 2;
        if (pathLength < 0) {
            // The path would end before it starts: the runtime's invalid procedure call.
            result.ErrorNumber = RuntimeError::kInvalidProcedureCall;
            break;
        }
        if (!result.OpenPath) result.OpenPath = cmd.mid(k + 1, pathLength);
    }
    return result;
}
