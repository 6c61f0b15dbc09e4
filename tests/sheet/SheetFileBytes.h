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

    QByteArray data;

  private:
    template <typename T>
    SheetFileBytes& Raw(T v) {
        data.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
};
