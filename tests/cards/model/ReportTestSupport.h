#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "cards/model/CardFile.h"
#include "cards/model/CardReport.h"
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

// The label report, a paragraph a card, of count find-view cards, each with a line of free text
// and seven fields ("value i.n" under the labels "Field n").
inline CardReport::ReportPieces LabelReportOfFindViewCards(int count) {
    QStringList labels;
    for (int field = 1; field <= 7; ++field) labels << QStringLiteral("Field %1").arg(field);
    const CardReport::ItemList list =
        CardReport::FillFieldList(CardReport::kFindView, true, CardReport::kReport, labels);
    std::vector<CardReport::Card> cards(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CardReport::Card& card = cards[static_cast<size_t>(i)];
        card.Name = QStringLiteral("Card %1").arg(i, 6, 10, QLatin1Char('0'));
        card.FreeText = QStringLiteral("Card %1 of the file").arg(i);
        for (int field = 1; field <= 7; ++field) {
            card.Values << QStringLiteral("value %1.%2").arg(i).arg(field);
        }
    }
    return CardReport::LabelReportPieces(list, std::move(cards),
                                         CardReport::LabelLines::OneParagraphACard);
}
