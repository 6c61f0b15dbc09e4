#pragma once

#include <QByteArray>
#include <QtEndian>
#include <cstdint>

// The bytes of a sheet file built field by field, little-endian, as another writer lays them
// out: for files that Tabulon's writer never makes.
class SheetFileBytes {
  public:
    SheetFileBytes& I16(int16_t v) { return Raw(qToLittleEndian(v)); }
    SheetFileBytes& I32(int32_t v) { return Raw(qToLittleEndian(v)); }
    SheetFileBytes& U8(uint8_t v) { return Raw(v); }
    SheetFileBytes& F64(double v) { return Raw(qToLittleEndian(v)); }
    SheetFileBytes& Text(const QByteArray& text) {
        I16(static_cast<int16_t>(text.size()));
        data.append(text);
        return *this;
    }
    SheetFileBytes& Append(const QByteArray& bytes) {
        data.append(bytes);
        return *this;
    }
    // tag, then a variant of type 2, 3 or 11.
    SheetFileBytes& Short(int32_t tag, int16_t value) { return I32(tag).I16(2).I16(value); }
    SheetFileBytes& Long(int32_t tag, int32_t value) { return I32(tag).I16(3).I32(value); }
    SheetFileBytes& Cell(int16_t row, int16_t col) { return I32(2).I16(row).I16(col); }
    // A graph record over rows 1 to 5 (the first their captions) with labels from column A, a
    // frame of 4500 by 3600 twips, five groups, and the given value column and graph data text.
    SheetFileBytes& Graph(int32_t number, int16_t valueCol, const QByteArray& text) {
        Long(13, number).I32(1500).I32(600).I32(6000).I32(4200).I16(1).I16(5).I32(2);
        I16(1).I16(valueCol).I16(-1).I16(0).I32(5).I32(static_cast<int32_t>(text.size()));
        return Append(text);
    }

    // A1 the number 4; B1 =A1*2 worth 8 and C1 =A1/3 with the format 0.00, their links, and
    // for each formula cell the text it showed while it was current: its formula.
    static QByteArray FormulasStoredAsShown() {
        SheetFileBytes b;
        b.Short(1, 310).I32(10).I16(1).I16(3).I32(11).I16(8).Text("");
        b.Cell(1, 1).I32(101).I16(8).Text("4").Short(110, 7).Long(200, 2).I32(201).I16(5);
        b.F64(4.0).Long(204, 2).U8(0).I16(1).I16(2).U8(0).I16(1).I16(3);
        b.Cell(1, 2).I32(101).I16(8).Text("=A1*2").Short(110, 7).Long(200, 3);
        b.I32(201).I16(5).F64(8.0).I32(202).I16(8).Text("=A1*2");
        b.Long(203, 1).U8(1).I16(1).I16(1);
        b.Cell(1, 3).I32(101).I16(8).Text("=A1/3").Long(200, 3).I32(201).I16(5).F64(4.0 / 3.0);
        b.I32(202).I16(8).Text("=A1/3").Long(203, 1).U8(1).I16(1).I16(1);
        b.I32(205).I16(8).Text("0.00");
        return b.data;
    }

    QByteArray data;

  private:
    template <typename T>
    SheetFileBytes& Raw(T v) {
        data.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
};
