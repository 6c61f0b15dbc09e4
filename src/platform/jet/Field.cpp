/*
 * Looks a field up by its table and name only when asked, so a handle to a missing field can be
 * made and fails with kItemNotFound once Spec is called.
 */
#include "platform/jet/Field.h"

#include "platform/jet/Catalogue.h"
#include "platform/jet/Database.h"
#include "platform/jet/JetError.h"

namespace jet {

Field::Field(Database& db, QString table, QString name)
    : db_(&db), table_(std::move(table)), name_(std::move(name)) {}

FieldSpec Field::Spec() const {
    const auto spec = catalogue::FieldOf(db_->Handle(), table_, name_);
    if (!spec) throw MakeError(Error::kItemNotFound);
    return *spec;
}

Properties Field::FieldProperties() const {
    return Properties(*db_, Properties::OwnerKind::Field, table_, name_);
}

}  // namespace jet
