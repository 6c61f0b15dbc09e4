#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "platform/jet/Database.h"

// A small table used by the database layer's tests: People(Name Text 20 required and unique,
// Age Long, Born Date, Notes Memo allowing "", Photo Long Binary), in a temporary folder.
struct JetTestFile {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("people.tbr"));

    std::unique_ptr<jet::Database> Create() {
        auto db = jet::Database::Create(path);
        jet::TableSpec people;
        people.Name = QStringLiteral("People");
        people.Fields = {
            {QStringLiteral("Name"), jet::JetType::Text, 20, true, false, false},
            {QStringLiteral("Age"), jet::JetType::Long, 0, false, false, false},
            {QStringLiteral("Born"), jet::JetType::Date, 0, false, false, false},
            {QStringLiteral("Notes"), jet::JetType::Memo, 0, false, true, false},
            {QStringLiteral("Photo"), jet::JetType::LongBinary, 0, false, false, false},
        };
        people.Indexes = {{QStringLiteral("ByName"), {QStringLiteral("Name")}, true, true, true}};
        db->CreateTableDef(people);
        return db;
    }

    std::unique_ptr<jet::Database> Open(jet::Database::Mode mode = jet::Database::Mode::Shared,
                                        bool readOnly = false) {
        return jet::Database::Open(path, mode, readOnly);
    }
};

// Adds one row to People through a dynaset.
inline void AddPerson(jet::Database& db, const QString& name, int age) {
    auto rs = db.OpenDynaset(QStringLiteral("People"));
    rs->AddNew();
    rs->SetValue(QStringLiteral("Name"), name);
    rs->SetValue(QStringLiteral("Age"), age);
    rs->Update();
}
