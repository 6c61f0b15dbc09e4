#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "cards/model/CardFile.h"
#include "platform/base/AppError.h"

// The error number an action raises, 0 when it raises none.
inline int ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const AppError& error) {
        return error.Number();
    }
    return 0;
}

// Writes the bytes to a file at path (replacing one there) and returns the path.
inline QString WriteTestFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Writes a card file in the layout before version 350, as Tabulon's older releases left it:
// no TBVersion, no field properties, the labels of Field1 to Field5 as table properties
// FieldLabel1 to FieldLabel5, Field3 of type Currency, Field4 Long, Field5 Double, Field6 without
// a label, a web address field URL and a linked-file field Resource1 (Field2, Field6 and URL
// refusing the empty text, as the engine made such columns), and one card.
void WriteOlderLayoutFile(const QString& path);

// Adds a card with a name and, by field name, further values.
void AddCard(jet::Database& db, const QString& name,
             const std::vector<std::pair<QString, QVariant>>& values = {});

// The names of the cards that satisfy a condition, in name order.
QStringList CardNamesMatching(jet::Database& db, const QString& condition);

// The number of cards in the file at path.
int CardCount(const QString& path);

// The stored value of field in the card of that name in the file at path; "(no card)" when no
// card has the name.
QVariant StoredValue(const QString& path, const QString& card, const char* field);
