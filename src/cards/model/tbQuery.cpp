/*
 * Narrows a query type to 16 bits, checking first so that a refused value leaves the old one.
 */
#include "cards/model/tbQuery.h"

#include <limits>

#include "platform/base/AppError.h"

void tbQuery::SetQueryType(int32_t type) {
    if (type < std::numeric_limits<int16_t>::min() || type > std::numeric_limits<int16_t>::max()) {
        throw AppError(RuntimeError::kOverflow, QStringLiteral("Overflow"));
    }
    queryType_ = static_cast<int16_t>(type);
}
