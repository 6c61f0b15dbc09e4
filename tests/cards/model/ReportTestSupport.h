#pragma once

#include <QImage>
#include <QString>

#include "cards/model/CardFile.h"
#include "cards/model/KeywordDictionary.h"
#include "cards/model/StoredPicture.h"
#include "common/PdfPrinting.h"
#include "platform/jet/Recordset.h"
#include "platform/jet/TableDef.h"

// Helpers of the report, export and printing tests.

// Adds a keyword to the file's dictionary, with a key picture when a picture file is named;
// returns its KeyID for the cards' keyword slots.
inline int32_t AddKeyword(CardFile& file, const QString& text, const QString& picture = {}) {
    auto table = file.OpenKeywordTable();
    const int32_t id = KeywordDictionary(*table).Add(text);
    if (!picture.isEmpty()) {
        table->Edit();  // the dictionary stands on the keyword it added
        StoredPicture::Write(*table, table->FieldIndex(QStringLiteral("KeyPicture")), picture);
        table->Update();
    }
    return id;
}

inline void SetFieldLabel(CardFile& file, const QString& field, const QString& label) {
    CardFile::SetProperty(file.MainTableDef().FieldByName(field).FieldProperties(),
                          QStringLiteral("FieldLabel"), label);
}

// A picture file of one colour.
inline QString WritePicture(const QString& path, const QColor& colour, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}
