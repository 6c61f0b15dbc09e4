/*
 * Turns a SheetDocument into a stream of tagged little-endian records and back, and copies cell
 * records between a document and a SheetModel. A save goes through FillFromModel and Write, a load
 * through Read and ApplyToModel. The stream depends on order: the version comes first, and a cell
 * record sets the current cell to which the property records after it belong. Input that breaks
 * the format raises an AppError, while a newer version only stops the reading. After a load the
 * links between cells are checked against each other and rebuilt from the formulas when they don't
 * agree.
 */
#include "sheet/model/SheetFile.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/base/AppError.h"
#include "platform/text/Cp1252.h"
#include "sheet/model/CellRef.h"
#include "sheet/model/CellSet.h"
#include "sheet/model/SheetModel.h"

namespace {

namespace Tag {
// These numbers are stored in files, so changing one makes existing files unreadable.
constexpr int32_t kVersion = 1;
constexpr int32_t kCell = 2;
constexpr int32_t kGridBackColor = 3;
constexpr int32_t kGridBold = 4;
constexpr int32_t kGridItalic = 5;
constexpr int32_t kGridFontName = 6;
constexpr int32_t kGridFontSize = 7;
constexpr int32_t kGridStrikeThrough = 8;
constexpr int32_t kGridUnderline = 9;
constexpr int32_t kExtent = 10;
constexpr int32_t kDefaultFormat = 11;
constexpr int32_t kColumnWidth = 12;
constexpr int32_t kGraph = 13;
// ReadRecord tells cell properties from sheet records by range: 101 to 110 go to ReadCellStyle and
// 200 to 206 to ReadCellRecord. A new cell tag outside these ranges would end up in
// ReadSheetRecord unless the bounds there move with it.
constexpr int32_t kText = 101;
constexpr int32_t kBackColor = 102;
constexpr int32_t kForeColor = 103;
constexpr int32_t kBold = 104;
constexpr int32_t kItalic = 105;
constexpr int32_t kFontName = 106;
constexpr int32_t kFontSize = 107;
constexpr int32_t kStrikeThrough = 108;
constexpr int32_t kUnderline = 109;
constexpr int32_t kAlignment = 110;
constexpr int32_t kKind = 200;
constexpr int32_t kValue = 201;
constexpr int32_t kFormula = 202;
constexpr int32_t kPrecedents = 203;
constexpr int32_t kDependents = 204;
constexpr int32_t kNumberFormat = 205;
constexpr int32_t kLocked = 206;
}  // namespace Tag

namespace Type {
// The code stored between a tag and its value. It fixes how many bytes the value takes, so
// RecordWriter and RecordReader::Value have to agree on each one.
constexpr int16_t kInteger = 2;
constexpr int16_t kLong = 3;
constexpr int16_t kSingle = 4;
constexpr int16_t kDouble = 5;
constexpr int16_t kCurrency = 6;
constexpr int16_t kString = 8;
constexpr int16_t kBoolean = 11;
}  // namespace Type

// A boolean is written as -1 in 16 bits; the reader takes any value but 0 as true.
constexpr int16_t kTrue = -1;
constexpr int32_t kGraphConstant = 2;
// Stored for a column to which the document gives no width.
constexpr int32_t kStandardColWidth = 1200;
constexpr int32_t kMaxColWidth = 1 << 20;
// The widest the sheet can be, header column included; its height stays well within it.
constexpr int64_t kMaxSheetExtent = int64_t{SheetDocument::kCols + 1} * kMaxColWidth;
// Sizes that survive the four decimals of the currency type.
constexpr double kMinFontSize = 1.0;
constexpr double kMaxFontSize = 1638.0;
constexpr int kGeneralAlignment = 9;
// A link takes one byte for its kind and two each for row and column. The older form of a
// dependent link has no kind byte, hence 4.
constexpr int kLinkBytes = 5;
constexpr int kOldDependentBytes = 4;

// Rounds to whole ten-thousandths, so 10.5 becomes 105000. Besides storing currency values this
// serves to compare font sizes held in different floating types.
int64_t Scaled4(double value) {
    return std::llround(value * 10000.0);
}

// The product is formed in 64 bits, and the division drops the fraction: 1 of 3 gives 33. An empty
// whole gives 0 instead of a division by zero.
int Percent(int64_t part, int64_t whole) {
    if (whole <= 0) return 0;
    return static_cast<int>(std::clamp<int64_t>(part * 100 / whole, 0, 100));
}

// Record writing ------------------------------------------------------------------------------

class RecordWriter {
  public:
    // Only a reference is kept, so the byte array must outlive the writer.
    explicit RecordWriter(QByteArray& out) : out_(out) {}

    void Int16(int16_t value) { Raw(qToLittleEndian(value)); }
    void Int32(int32_t value) { Raw(qToLittleEndian(value)); }
    void Byte(uint8_t value) { out_.append(static_cast<char>(value)); }

    void Integer(int32_t tag, int16_t value) {
        Head(tag, Type::kInteger);
        Int16(value);
    }
    void Long(int32_t tag, int32_t value) {
        Head(tag, Type::kLong);
        Int32(value);
    }
    void Single(int32_t tag, float value) {
        Head(tag, Type::kSingle);
        Raw(qToLittleEndian(value));
    }
    void Double(int32_t tag, double value) {
        Head(tag, Type::kDouble);
        Raw(qToLittleEndian(value));
    }
    void Currency(int32_t tag, double value) {
        Head(tag, Type::kCurrency);
        Raw(qToLittleEndian(static_cast<int64_t>(Scaled4(value))));
    }
    void Boolean(int32_t tag, bool value) {
        Head(tag, Type::kBoolean);
        Int16(value ? kTrue : 0);
    }
    // what names the text in the message for one too long.
    void String(int32_t tag, const QString& text, const QString& what) {
        // The limit counts encoded bytes, and the check comes before Head, so a text that is too
        // long leaves no half-written record behind.
        const QByteArray bytes = Cp1252::Encode(text);
        if (bytes.size() > SheetFile::kMaxTextBytes) {
            throw AppError(RuntimeError::kOverflow,
                           what + QStringLiteral(" is longer than 65,535 characters and cannot "
                                                 "be saved. Shorten it and save again."));
        }
        Head(tag, Type::kString);
        // The length is an unsigned 16-bit number stored through a signed one: 40000 goes out as
        // -25536, and RecordReader::Value casts it back to 40000.
        Int16(static_cast<int16_t>(static_cast<uint16_t>(bytes.size())));
        out_.append(bytes);
    }
    // The count is a full record of its own, but the links after it carry neither tag nor type.
    // Three links take 10 + 3 * 5 = 25 bytes, and ReadLinks must consume just as many or the next
    // tag is read from the wrong place.
    void Links(int32_t tag, const std::vector<CellLink>& links) {
        Long(tag, static_cast<int32_t>(links.size()));
        for (const CellLink& link : links) {
            Byte(link.Kind);
            Int16(link.Row);
            Int16(link.Col);
        }
    }
    void Head(int32_t tag, int16_t type) {
        Int32(tag);
        Int16(type);
    }
    void Bytes(const QByteArray& bytes) { out_.append(bytes); }

  private:
    template <typename T>
    void Raw(T value) {
        // Copies the value's bytes as they lie in memory; callers convert to little-endian first,
        // so the file doesn't depend on the machine.
        out_.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    QByteArray& out_;
};

void WriteGridDefaults(RecordWriter& out, const SheetGridDefaults& grid) {
    out.Long(Tag::kGridBackColor, grid.BackColor);
    out.Boolean(Tag::kGridBold, grid.Bold);
    out.Boolean(Tag::kGridItalic, grid.Italic);
    out.String(Tag::kGridFontName, grid.FontName, QStringLiteral("The grid's font name"));
    out.Currency(Tag::kGridFontSize, grid.FontSize);
    out.Boolean(Tag::kGridStrikeThrough, grid.StrikeThrough);
    out.Boolean(Tag::kGridUnderline, grid.Underline);
}

// Only the graph number has a tag and a type. The fields after it are bare, so their order and
// widths must match ReadGraph step for step: 10 bytes for the number, 40 for the fixed fields,
// then the graph data.
void WriteGraph(RecordWriter& out, int graph, const SheetGraphRecord& record) {
    out.Long(Tag::kGraph, graph);
    out.Int32(record.Left);
    out.Int32(record.Top);
    out.Int32(record.Right);
    out.Int32(record.Bottom);
    out.Int16(record.FirstRow);
    out.Int16(record.LastRow);
    out.Int32(kGraphConstant);
    out.Int16(record.LabelCol);
    out.Int16(record.ValueCol);
    out.Int16(record.ShowLabels ? kTrue : 0);
    out.Int16(record.CountMode ? kTrue : 0);
    out.Int32(record.Groups);
    out.Int32(static_cast<int32_t>(record.GraphData.size()));
    out.Bytes(record.GraphData);
}

// A font property is written when the cell has one that differs from the grid's.
template <typename T>
bool Differs(const std::optional<T>& own, const T& grid) {
    return own.has_value() && *own != grid;
}

// What equals the default is left out and comes back without a value of its own. A cell set to
// bold in a bold grid thus loads as one that simply follows the grid.
void WriteCellStyle(RecordWriter& out, const SheetCellStyle& style, const SheetGridDefaults& grid) {
    if (style.BackColor != 0) out.Long(Tag::kBackColor, style.BackColor);
    if (Differs(style.Bold, grid.Bold)) out.Boolean(Tag::kBold, *style.Bold);
    if (Differs(style.Italic, grid.Italic)) out.Boolean(Tag::kItalic, *style.Italic);
    if (Differs(style.FontName, grid.FontName)) {
        out.String(Tag::kFontName, *style.FontName, QStringLiteral("A cell's font name"));
    }
    // The cell's size is a float and the grid's a double: 8.1 held in each differs as a number,
    // yet both scale to 81000 and count as equal.
    if (style.FontSize.has_value() && Scaled4(*style.FontSize) != Scaled4(grid.FontSize)) {
        out.Single(Tag::kFontSize, *style.FontSize);
    }
    if (Differs(style.StrikeThrough, grid.StrikeThrough)) {
        out.Boolean(Tag::kStrikeThrough, *style.StrikeThrough);
    }
    if (Differs(style.Underline, grid.Underline)) out.Boolean(Tag::kUnderline, *style.Underline);
    if (style.ForeColor != grid.ForeColor) out.Long(Tag::kForeColor, style.ForeColor);
    if (style.Alignment != kGeneralAlignment) out.Integer(Tag::kAlignment, style.Alignment);
}

// Parts that hold nothing are left out, and the reader then leaves those fields as a new record
// has them. name serves only the messages about texts that are too long.
void WriteCellRecord(RecordWriter& out, const CellRecord& cell, const QString& name) {
    if (cell.Kind != CellKind::Empty) out.Long(Tag::kKind, static_cast<int32_t>(cell.Kind));
    if (HoldsNumber(cell.Kind)) out.Double(Tag::kValue, cell.Value);
    if (cell.Kind == CellKind::Formula) {
        out.String(Tag::kFormula, cell.Formula, QStringLiteral("The formula of cell ") + name);
    }
    if (cell.HasPrecedents()) out.Links(Tag::kPrecedents, cell.Precedents);
    if (cell.HasDependents()) out.Links(Tag::kDependents, cell.Dependents);
    if (!cell.NumberFormat.isEmpty()) {
        out.String(Tag::kNumberFormat, cell.NumberFormat,
                   QStringLiteral("The number format of cell ") + name);
    }
    if (cell.Locked) out.Boolean(Tag::kLocked, true);
}

// A cell record is a tag, a row and a column with no type code, 8 bytes in all. It has to come
// before the cell's properties, since those don't say which cell they belong to. Each cell within
// the extent gets one, even an empty one.
void WriteCell(RecordWriter& out, const SheetDocument& document, int row, int col) {
    out.Int32(Tag::kCell);
    out.Int16(static_cast<int16_t>(row));
    out.Int16(static_cast<int16_t>(col));
    const SheetDocumentCell& cell = document.Cell(row, col);
    const QString name = CellRefName(MakeCellRef(row, col));
    if (!cell.Record.Text.isEmpty()) {
        out.String(Tag::kText, cell.Record.Text, QStringLiteral("The text of cell ") + name);
    }
    WriteCellStyle(out, cell.Style, document.Grid);
    WriteCellRecord(out, cell.Record, name);
}

// Record reading ------------------------------------------------------------------------------

AppError BadFile(const QString& detail) {
    return AppError(SheetFile::kBadFileFormat,
                    QStringLiteral("The file is not a valid sheet file: ") + detail + '.');
}

// Only the member that fits Type is filled, so values are read through NumberOf, TextOf and the
// other converters, which choose by Type. A currency value stays scaled here: 10.5 is held as
// 105000.
struct Variant {
    int16_t Type = 0;
    int64_t Integer = 0;  // types 2, 3, 6 (scaled), 11
    double Real = 0.0;    // types 4, 5
    QByteArray Text;      // type 8
};

class RecordReader {
  public:
    // Keeps a reference to the bytes, which must outlive the reader. Reading moves one position
    // forward through them, and each read goes through Take, which checks the length.
    explicit RecordReader(const QByteArray& bytes) : bytes_(bytes) {}

    bool AtEnd() const { return pos_ >= bytes_.size(); }
    qsizetype Position() const { return pos_; }
    qsizetype Left() const { return bytes_.size() - pos_; }

    int16_t Int16() { return qFromLittleEndian<int16_t>(Take(2)); }
    int32_t Int32() { return qFromLittleEndian<int32_t>(Take(4)); }
    uint8_t Byte() { return static_cast<uint8_t>(*Take(1)); }
    QByteArray Bytes(qsizetype count) {
        const char* start = Take(count);
        return QByteArray(start, count);
    }

    Variant Value() {
        Variant value;
        value.Type = Int16();
        switch (value.Type) {
            case Type::kInteger:
            case Type::kBoolean:
                value.Integer = Int16();
                break;
            case Type::kLong:
                value.Integer = Int32();
                break;
            case Type::kSingle:
                value.Real = qFromLittleEndian<float>(Take(4));
                break;
            case Type::kDouble:
                value.Real = qFromLittleEndian<double>(Take(8));
                break;
            case Type::kCurrency:
                value.Integer = qFromLittleEndian<int64_t>(Take(8));
                break;
            case Type::kString:
                value.Text = Bytes(static_cast<uint16_t>(Int16()));
                break;
            default:
                // Without a known type the length of the value is unknown too, so the next record
                // can't be found and reading has to stop. The position reported is that of the
                // type code, two bytes back.
                throw BadFile(QStringLiteral("a value of unknown type %1 at byte %2")
                                  .arg(value.Type)
                                  .arg(pos_ - 2));
        }
        return value;
    }

  private:
    const char* Take(qsizetype count) {
        // count must not be negative. ReadGraph checks its length before it calls Bytes; the other
        // counts are fixed or come from an unsigned 16-bit number. Comparing with the bytes left,
        // rather than adding to pos_, can't overflow.
        if (count > Left()) throw BadFile(QStringLiteral("it ends in the middle of a record"));
        const char* start = bytes_.constData() + pos_;
        pos_ += count;
        return start;
    }

    const QByteArray& bytes_;
    qsizetype pos_ = 0;
};

// Lets a field be stored in any of the known types: a text "12.5" gives 12.5, a currency value is
// scaled back, and a stored true gives -1 because booleans keep their 16-bit value.
double NumberOf(const Variant& value) {
    switch (value.Type) {
        case Type::kSingle:
        case Type::kDouble:
            return value.Real;
        case Type::kCurrency:
            return static_cast<double>(value.Integer) / 10000.0;
        case Type::kString: {
            bool ok = false;
            const double number = value.Text.trimmed().toDouble(&ok);
            if (!ok) throw BadFile(QStringLiteral("a text where a number belongs"));
            return number;
        }
        default:
            return static_cast<double>(value.Integer);
    }
}

double FiniteNumberOf(const Variant& value) {
    const double number = NumberOf(value);
    // A stored double can be any bit pattern, infinities and NaN included; this keeps them out of
    // cell values.
    if (!std::isfinite(number)) throw BadFile(QStringLiteral("a number that is not finite"));
    return number;
}

// The value as a whole number from low to high, rounded half to even as the runtime does.
int32_t WholeOf(const Variant& value, int64_t low, int64_t high, const char* what) {
    const double number = NumberOf(value);
    // The test is negated as a whole so that NaN, for which both comparisons are false, is
    // refused. The bounds are wider by one half because rounding comes afterwards.
    if (!(number >= static_cast<double>(low) - 0.5 && number <= static_cast<double>(high) + 0.5)) {
        throw BadFile(QStringLiteral("%1 out of range").arg(QLatin1String(what)));
    }
    // With the default rounding mode 2.5 becomes 2. For a range of 0 to 9, 9.5 passes the test
    // above and rounds to 10, and the clamp brings it back to 9, so the cast below stays in range.
    const double whole = std::nearbyint(number);
    return static_cast<int32_t>(
        std::clamp<double>(whole, static_cast<double>(low), static_cast<double>(high)));
}

bool BooleanOf(const Variant& value) {
    // The words are compared without regard to case or outer blanks. Another text goes on to
    // NumberOf, where "1" counts as true and a text that is no number raises an error.
    if (value.Type == Type::kString) {
        const QByteArray text = value.Text.trimmed().toLower();
        if (text == "true") return true;
        if (text == "false") return false;
    }
    return NumberOf(value) != 0.0;
}

QString TextOf(const Variant& value) {
    switch (value.Type) {
        case Type::kString:
            return Cp1252::Decode(value.Text);
        case Type::kBoolean:
            return value.Integer != 0 ? QStringLiteral("True") : QStringLiteral("False");
        default:
            // Fifteen significant digits hide the rounding of a double, so 0.1 reads "0.1", while
            // a single 0.1 shows its coarser value as 0.100000001490116.
            return QString::number(NumberOf(value), 'g', 15);
    }
}

constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();

// Holds the state of one load: the position in the bytes, the current cell, the furthest row and
// column given a property, and the result. Run moves the result out, so an object serves for one
// run only. The progress callback is held by reference and must live as long.
class DocumentReader {
  public:
    DocumentReader(const QByteArray& bytes, const SheetFile::Progress& progress)
        : in_(bytes), progress_(progress) {}

    SheetFile::ReadResult Run() {
        // Every sheet file starts with its version: a file that starts otherwise, opened by
        // mistake, must not become a sheet that a Save would write over it.
        if (!in_.AtEnd()) {
            // Fewer than four bytes can't hold a tag. The 0 used instead is not the version tag,
            // so such a file gets the same message. An empty file skips this block and gives a
            // document with its default values.
            const int32_t first = in_.Left() < 4 ? 0 : in_.Int32();
            if (first != Tag::kVersion) {
                throw BadFile(QStringLiteral("it does not start with the format version"));
            }
            ReadRecord(first);
        }
        // A newer version ends the loop before the next record, because its records may have a
        // layout this reader doesn't know. The result then has NewerVersion set and the document
        // still holds its defaults.
        while (!in_.AtEnd() && !result_.NewerVersion) {
            ReadRecord(in_.Int32());
            if (progress_) progress_(Percent(in_.Position(), in_.Position() + in_.Left()));
        }
        return std::move(result_);
    }

  private:
    SheetDocument& Doc() { return result_.Document; }
    // Called only for a property record, so a cell record with nothing after it neither widens the
    // extent nor makes the row's cells. Properties that come before the first cell record go to
    // row 1, column 1.
    SheetDocumentCell& Current() {
        // A cell record beyond the stored extent widens it, so that a later save keeps it: the
        // extent always covers every cell read.
        widestRow_ = std::max(widestRow_, row_);
        widestCol_ = std::max(widestCol_, col_);
        Doc().LastRow = std::max(Doc().LastRow, widestRow_);
        Doc().LastCol = std::max(Doc().LastCol, widestCol_);
        return Doc().Cell(row_, col_);
    }

    void ReadRecord(int32_t tag) {
        if (tag >= Tag::kText && tag <= Tag::kAlignment) {
            ReadCellStyle(tag, Current());
        } else if (tag >= Tag::kKind && tag <= Tag::kLocked) {
            ReadCellRecord(tag, Current());
        } else {
            ReadSheetRecord(tag);
        }
    }

    void ReadSheetRecord(int32_t tag) {
        SheetGridDefaults& grid = Doc().Grid;
        switch (tag) {
            case Tag::kVersion:
                result_.Version = WholeOf(in_.Value(), kInt32Min, kInt32Max, "version");
                // The version also decides the size of dependent links in ReadCellRecord, another
                // reason why it has to be known before the cells are read.
                result_.NewerVersion = result_.Version > SheetFile::kVersion;
                break;
            case Tag::kCell:
                row_ = ReadRow(in_.Int16());
                col_ = ReadCol(in_.Int16());
                break;
            case Tag::kGridBackColor:
                grid.BackColor = WholeOf(in_.Value(), kInt32Min, kInt32Max, "colour");
                break;
            case Tag::kGridBold:
                grid.Bold = BooleanOf(in_.Value());
                break;
            case Tag::kGridItalic:
                grid.Italic = BooleanOf(in_.Value());
                break;
            case Tag::kGridFontName:
                grid.FontName = TextOf(in_.Value());
                break;
            case Tag::kGridFontSize:
                grid.FontSize = FontSizeOf(in_.Value());
                break;
            case Tag::kGridStrikeThrough:
                grid.StrikeThrough = BooleanOf(in_.Value());
                break;
            case Tag::kGridUnderline:
                grid.Underline = BooleanOf(in_.Value());
                break;
            case Tag::kExtent:
                // An extent may come after cells that lie beyond it: an extent of 5 rows after a
                // property in row 8 leaves LastRow at 8.
                Doc().LastRow = std::max(ReadRow(in_.Int16()), widestRow_);
                Doc().LastCol = std::max(ReadCol(in_.Int16()), widestCol_);
                break;
            case Tag::kDefaultFormat:
                Doc().DefaultNumberFormat = TextOf(in_.Value());
                break;
            case Tag::kColumnWidth:
                ReadColumnWidth();
                break;
            case Tag::kGraph:
                ReadGraph();
                break;
            default:
                break;  // a tag of no known meaning carries nothing
        }
    }

    void ReadCellStyle(int32_t tag, SheetDocumentCell& cell) {
        // Each tag of this range carries exactly one typed value, so it can be read before the tag
        // is looked at. ReadCellRecord can't do so, since its link records go on after their
        // count.
        const Variant value = in_.Value();
        SheetCellStyle& style = cell.Style;
        switch (tag) {
            case Tag::kText:
                cell.Record.Text = TextOf(value);
                break;
            case Tag::kBackColor:
                style.BackColor = WholeOf(value, kInt32Min, kInt32Max, "colour");
                break;
            case Tag::kForeColor:
                style.ForeColor = WholeOf(value, kInt32Min, kInt32Max, "colour");
                break;
            case Tag::kBold:
                style.Bold = BooleanOf(value);
                break;
            case Tag::kItalic:
                style.Italic = BooleanOf(value);
                break;
            case Tag::kFontName:
                style.FontName = TextOf(value);
                break;
            case Tag::kFontSize:
                style.FontSize = static_cast<float>(FontSizeOf(value));
                break;
            case Tag::kStrikeThrough:
                style.StrikeThrough = BooleanOf(value);
                break;
            case Tag::kUnderline:
                style.Underline = BooleanOf(value);
                break;
            // Only the alignment gets here: ReadRecord passes on 101 to 110, and the other nine
            // have cases of their own.
            default:
                style.Alignment = static_cast<int16_t>(WholeOf(value, 0, 9, "alignment"));
                break;
        }
    }

    void ReadCellRecord(int32_t tag, SheetDocumentCell& cell) {
        CellRecord& record = cell.Record;
        switch (tag) {
            case Tag::kKind:
                // The range is checked before the cast, so a number outside 0 to 3 can't become a
                // CellKind.
                record.Kind = static_cast<CellKind>(WholeOf(in_.Value(), 0, 3, "cell kind"));
                break;
            case Tag::kValue:
                record.Value = FiniteNumberOf(in_.Value());
                break;
            case Tag::kFormula:
                record.Formula = TextOf(in_.Value());
                break;
            case Tag::kPrecedents:
                record.Precedents = ReadLinks(kLinkBytes, SheetFile::kMaxPrecedents);
                break;
            case Tag::kDependents:
                // Before the current version a dependent link was stored without its kind byte.
                // Precedents have the 5-byte form in both cases.
                record.Dependents = ReadLinks(
                    result_.Version >= SheetFile::kVersion ? kLinkBytes : kOldDependentBytes,
                    SheetFile::kMaxDependents);
                break;
            case Tag::kNumberFormat:
                record.NumberFormat = TextOf(in_.Value());
                break;
            case Tag::kLocked:
                record.Locked = BooleanOf(in_.Value());
                break;
            default:
                break;  // 207 to 209: a tag of no known meaning
        }
    }

    std::vector<CellLink> ReadLinks(int entryBytes, int32_t most) {
        const int32_t count = WholeOf(in_.Value(), 0, kInt32Max, "link count");
        if (count > most) throw BadFile(QStringLiteral("more links in a cell than a sheet holds"));
        // Both checks come before the vector is made, so a damaged count can't ask for a huge
        // block of memory. Dividing instead of multiplying can't overflow: with 23 bytes left and
        // 5 per link, at most 4 links are accepted.
        if (count > in_.Left() / entryBytes) throw BadFile(QStringLiteral("more links than bytes"));
        std::vector<CellLink> links(static_cast<size_t>(count));
        for (CellLink& link : links) {
            // An entry without a kind byte stands for a formula cell. Row and column are taken as
            // they are; LinksAreSound checks the range for dependent links to formula cells.
            link.Kind = entryBytes == kLinkBytes ? in_.Byte() : LinkKind::kFormulaCell;
            link.Row = in_.Int16();
            link.Col = in_.Int16();
        }
        return links;
    }

    // A width record names no column: the first belongs to column 1, the second to column 2, so
    // their order in the file matters. A 27th width is an error.
    void ReadColumnWidth() {
        const int32_t width = WholeOf(in_.Value(), 0, kMaxColWidth, "column width");
        if (Doc().ColumnWidths.size() >= static_cast<size_t>(SheetDocument::kCols)) {
            throw BadFile(QStringLiteral("more column widths than columns"));
        }
        Doc().ColumnWidths.push_back(width);
    }

    void ReadGraph() {
        const int32_t graph = WholeOf(in_.Value(), 1, SheetDocument::kGraphs, "graph number");
        SheetGraphRecord record;
        record.InUse = true;
        record.Left = in_.Int32();
        record.Top = in_.Int32();
        record.Right = in_.Int32();
        record.Bottom = in_.Int32();
        CheckFrame(record);
        record.FirstRow = ReadRow(in_.Int16());
        record.LastRow = ReadRow(in_.Int16());
        // The value is not checked, but its four bytes must be consumed for the fields after it to
        // line up.
        in_.Int32();  // the constant 2
        record.LabelCol = ReadCol(in_.Int16());
        // Read without ReadCol, which would reject the whole file; the range is checked further
        // down, once the graph's bytes have all been consumed.
        record.ValueCol = in_.Int16();
        record.ShowLabels = in_.Int16() != 0;
        record.CountMode = in_.Int16() != 0;
        record.Groups = in_.Int32();
        const int32_t length = in_.Int32();
        // Bytes needs a length that is not negative, and this is where that is made sure.
        if (length < 0 || length > in_.Left()) {
            throw BadFile(QStringLiteral("a graph's data longer than the file"));
        }
        record.GraphData = in_.Bytes(length);
        std::vector<int32_t>& leftOut = result_.LeftOutGraphs;
        // When a graph number comes twice the later record decides. An earlier entry is removed
        // first, so the list holds a number at most once and drops it again if the later record is
        // usable.
        std::erase(leftOut, graph);
        // A value column outside the sheet leaves the graph out; the rest of the file is sound.
        if (record.ValueCol < 1 || record.ValueCol > SheetDocument::kCols) {
            // Clears the slot, which an earlier record of the same number may have filled.
            Doc().Graphs[static_cast<size_t>(graph - 1)] = SheetGraphRecord{};
            leftOut.push_back(graph);
            return;
        }
        Doc().Graphs[static_cast<size_t>(graph - 1)] = std::move(record);
    }

    // A frame lies within the largest sheet there can be, on either side of its corner (a frame
    // may be dragged off the sheet), and is not turned inside out.
    static void CheckFrame(const SheetGraphRecord& record) {
        // Widened to 64 bits first, because the absolute value of the smallest 32-bit number
        // doesn't fit in 32 bits. The limit is 27 * 1048576 = 28311552.
        auto within = [](int32_t edge) { return std::abs(int64_t{edge}) <= kMaxSheetExtent; };
        if (!within(record.Left) || !within(record.Top) || !within(record.Right) ||
            !within(record.Bottom) || record.Right < record.Left || record.Bottom < record.Top) {
            throw BadFile(QStringLiteral("a graph's frame outside the sheet"));
        }
    }

    static int16_t ReadRow(int16_t row) {
        if (row < 1 || row > SheetDocument::kRows)
            throw BadFile(QStringLiteral("a row out of range"));
        return row;
    }
    static int16_t ReadCol(int16_t col) {
        if (col < 1 || col > SheetDocument::kCols) {
            throw BadFile(QStringLiteral("a column out of range"));
        }
        return col;
    }
    static double FontSizeOf(const Variant& value) {
        const double size = NumberOf(value);
        // Negated as in WholeOf, so NaN is refused as well.
        if (!(size >= kMinFontSize && size <= kMaxFontSize)) {
            throw BadFile(QStringLiteral("a font size out of range"));
        }
        return size;
    }

    RecordReader in_;
    const SheetFile::Progress& progress_;
    SheetFile::ReadResult result_;
    int16_t row_ = 1;
    int16_t col_ = 1;
    int16_t widestRow_ = 1;
    int16_t widestCol_ = 1;
};

// Link checks -------------------------------------------------------------------------------

constexpr int kCellCount = SheetModel::kRows * SheetModel::kCols;

// Numbers the cells row by row from 0: with 26 columns, B3 gives 2 * 26 + 1 = 53. Row and column
// must lie within the sheet, since the result is used as an index unchecked.
int IndexOf(int row, int col) {
    return (row - 1) * SheetModel::kCols + (col - 1);
}

bool IsDataCell(int row, int col) {
    return SheetModel::IsCell(row, col);
}

// The cells each formula cell with links reads, for those cells only.
class ReadTable {
  public:
    // A slot holds -1 for a cell without a set, else the place of its set in sets_. This way a set
    // is stored only for cells that need one.
    ReadTable() : slots_(kCellCount, -1) {}
    // The pointer leads into sets_, which a later Add may move. LinksAreSound therefore finishes
    // adding before it asks for a set.
    const CellSet* Of(int cell) const {
        const int32_t slot = slots_[static_cast<size_t>(cell)];
        return slot < 0 ? nullptr : &sets_[static_cast<size_t>(slot)];
    }
    void Add(int cell, const CellSet& read) {
        slots_[static_cast<size_t>(cell)] = static_cast<int32_t>(sets_.size());
        sets_.push_back(read);
    }

  private:
    std::vector<int32_t> slots_;
    std::vector<CellSet> sets_;
};

bool IsGraphLink(const CellLink& link) {
    return link.Kind >= LinkKind::kFirstGraph && link.Kind <= LinkKind::kLastGraph;
}

// True when the formula cells, each reading the cells of its set, read themselves in a cycle.
bool HasCycle(const ReadTable& reads) {
    enum class Mark : uint8_t { New, Open, Done };
    std::vector<Mark> marks(kCellCount, Mark::New);
    std::vector<std::pair<int, std::vector<int>>> stack;  // cell, formula cells it reads left
    auto successors = [&](int cell) {
        std::vector<int> next;
        reads.Of(cell)->ForEach([&](int read) {
            // A cell without a set reads nothing, so it can't be part of a cycle.
            if (reads.Of(read) != nullptr) next.push_back(read);
        });
        return next;
    };
    for (int start = 0; start < kCellCount; ++start) {
        if (reads.Of(start) == nullptr || marks[static_cast<size_t>(start)] != Mark::New) {
            continue;
        }
        marks[static_cast<size_t>(start)] = Mark::Open;
        stack.emplace_back(start, successors(start));
        while (!stack.empty()) {
            auto& [cell, next] = stack.back();
            if (next.empty()) {
                marks[static_cast<size_t>(cell)] = Mark::Done;
                stack.pop_back();
                continue;
            }
            // Copied and taken off before the push below, because adding to stack may move its
            // elements and leave cell and next dangling. mark stays valid, since marks keeps its
            // size.
            const int read = next.back();
            next.pop_back();
            Mark& mark = marks[static_cast<size_t>(read)];
            if (mark == Mark::Open) return true;
            if (mark == Mark::New) {
                mark = Mark::Open;
                stack.emplace_back(read, successors(read));
            }
        }
    }
    return false;
}

// The first pass gathers what each formula reads, the second matches dependent links against that,
// and a cycle search comes last. If B1 reads A1 and A2, both need one link back to B1; with A2's
// link absent the counts are 1 and 2 and the links are unsound. The model is not changed.
bool LinksAreSound(const SheetModel& model) {
    // For each formula cell with links, the cells it reads; every read must be met by one
    // dependent link in the cell read.
    ReadTable reads;
    int64_t readCount = 0;
    for (int r = 1; r <= SheetModel::kRows; ++r) {
        if (!model.HoldsRow(r)) continue;
        for (int c = 1; c <= SheetModel::kCols; ++c) {
            const CellRecord& cell = model.Cell(r, c);
            if (cell.Precedents.empty()) continue;
            // Only a formula can read other cells, so precedents on another kind of cell show that
            // the links are wrong.
            if (cell.Kind != CellKind::Formula) return false;
            const std::optional<CellSet> read = CellsReadBy(cell.Precedents);
            if (!read) return false;
            readCount += read->Count();
            reads.Add(IndexOf(r, c), *read);
        }
    }
    int64_t dependentCount = 0;
    for (int r = 1; r <= SheetModel::kRows; ++r) {
        if (!model.HoldsRow(r)) continue;
        for (int c = 1; c <= SheetModel::kCols; ++c) {
            const std::vector<CellLink>& dependents = model.Cell(r, c).Dependents;
            if (dependents.empty()) continue;
            CellSet seen;
            for (const CellLink& link : dependents) {
                // A graph has no set of cells read here to compare with, so its links stay out of
                // the count.
                if (IsGraphLink(link)) continue;
                if (link.Kind != LinkKind::kFormulaCell || !IsDataCell(link.Row, link.Col)) {
                    return false;
                }
                const int dependent = IndexOf(link.Row, link.Col);
                const CellSet* read = reads.Of(dependent);
                // The dependent must have a set, that set must contain this cell, and the link
                // must not be a repeat. Without the last test a repeated link could make up in the
                // count for one that is absent elsewhere.
                if (!read || !read->Has(IndexOf(r, c)) || seen.Has(dependent)) return false;
                seen.Add(dependent);
                ++dependentCount;
            }
        }
    }
    // Distinct dependents, each met by a read, as many as the reads: none is missing.
    return dependentCount == readCount && !HasCycle(reads);
}

}  // namespace

namespace SheetFile {

// Any AppError for a text that is too long leaves from here, and no bytes are returned.
QByteArray Write(const SheetDocument& document, const Progress& progress) {
    QByteArray bytes;
    bytes.reserve(64 * 1024);
    RecordWriter out(bytes);
    // Must stay the first record: DocumentReader::Run refuses a file that starts with anything
    // else.
    out.Integer(Tag::kVersion, kVersion);
    WriteGridDefaults(out, document.Grid);
    out.Int32(Tag::kExtent);
    out.Int16(document.LastRow);
    out.Int16(document.LastCol);
    out.String(Tag::kDefaultFormat, document.DefaultNumberFormat,
               QStringLiteral("The default number format"));
    // At least six widths are stored: a sheet using 3 columns stores 6, one using 9 stores 9.
    const int widths = std::max<int>(SheetDocument::kMinStoredWidths, document.LastCol);
    for (int col = 1; col <= widths; ++col) {
        const size_t index = static_cast<size_t>(col - 1);
        out.Long(Tag::kColumnWidth, index < document.ColumnWidths.size()
                                        ? document.ColumnWidths[index]
                                        : kStandardColWidth);
    }
    for (int graph = 1; graph <= SheetDocument::kGraphs; ++graph) {
        const SheetGraphRecord& record = document.Graphs[static_cast<size_t>(graph - 1)];
        // A slot not in use is left out, and the reader then leaves it at its default, which is
        // not in use.
        if (record.InUse) WriteGraph(out, graph, record);
    }
    for (int row = 1; row <= document.LastRow; ++row) {
        for (int col = 1; col <= document.LastCol; ++col) WriteCell(out, document, row, col);
        // Reports the rows before this one, so four rows give 0, 25, 50 and 75.
        if (progress) progress(Percent(row - 1, document.LastRow));
    }
    return bytes;
}

ReadResult Read(const QByteArray& bytes, const Progress& progress) {
    return DocumentReader(bytes, progress).Run();
}

// Looks through the text fields that Write encodes and stops at the first that Windows-1252 can't
// hold: cells row by row, then the default number format, then the grid's font. Only cells within
// the extent count, as only those are written.
std::optional<UnkeptText> FirstUnkeptText(const SheetDocument& document) {
    for (int row = 1; row <= document.LastRow; ++row) {
        for (int col = 1; col <= document.LastCol; ++col) {
            const SheetDocumentCell& cell = document.Cell(row, col);
            const QString texts[] = {cell.Record.Text, cell.Record.Formula,
                                     cell.Record.NumberFormat,
                                     cell.Style.FontName.value_or(QString())};
            for (const QString& text : texts) {
                if (Cp1252::CanEncode(text)) continue;
                return UnkeptText{QStringLiteral("Cell ") + CellRefName(MakeCellRef(row, col)),
                                  text};
            }
        }
    }
    if (!Cp1252::CanEncode(document.DefaultNumberFormat)) {
        return UnkeptText{QStringLiteral("The default number format"),
                          document.DefaultNumberFormat};
    }
    if (!Cp1252::CanEncode(document.Grid.FontName)) {
        return UnkeptText{QStringLiteral("The grid's font"), document.Grid.FontName};
    }
    return std::nullopt;
}

// Fills only the cell records, the extent and the default number format. Styles, column widths,
// graphs and grid defaults stay as the caller set them.
void FillFromModel(const SheetModel& model, SheetDocument& document) {
    document.LastRow = model.LastRow();
    document.LastCol = model.LastCol();
    document.DefaultNumberFormat = model.DefaultNumberFormat();
    for (int r = 1; r <= document.LastRow; ++r) {
        for (int c = 1; c <= document.LastCol; ++c) document.Cell(r, c).Record = model.Cell(r, c);
    }
}

// The order matters: records go into an emptied model, links are checked once all cells are in
// place, and the default number format is set before texts are formatted.
void ApplyToModel(const SheetDocument& document, SheetModel& model) {
    model.Clear();
    // The reader widens the extent to every cell it meets: none lies beyond it.
    for (int r = 1; r <= document.LastRow; ++r) {
        for (int c = 1; c <= document.LastCol; ++c) model.Cell(r, c) = document.Cell(r, c).Record;
    }
    model.ExtendUsedRange(document.LastRow, document.LastCol);
    model.SetDefaultNumberFormat(document.DefaultNumberFormat);
    RepairLinks(model);
    // A link of graph kind n belongs to Graphs[n - 1]. The kind is tested first, because another
    // kind would give a wrong index. Links to a graph that wasn't stored or was left out by the
    // reader are dropped this way.
    const auto toNoGraph = [&document](const CellLink& link) {
        return IsGraphLink(link) && !document.Graphs[static_cast<size_t>(link.Kind - 1)].InUse;
    };
    for (int r = 1; r <= document.LastRow; ++r) {
        for (int c = 1; c <= document.LastCol; ++c) {
            CellRecord& cell = model.Cell(r, c);
            std::erase_if(cell.Dependents, toNoGraph);
            if (cell.Kind != CellKind::Formula) continue;
            model.ReadFormula(r, c);
            // A formula's shown text is made anew from its value, so the text stored in the file
            // doesn't count for formula cells.
            cell.Text = model.FormatCellValue(cell.Value, r, c);
        }
    }
}

// Sound links stay untouched. Formulas that read themselves in a cycle count as unsound and lead
// to a rebuild too.
bool RepairLinks(SheetModel& model) {
    if (LinksAreSound(model)) return false;
    model.RelinkFromFormulas();
    return true;
}

}  // namespace SheetFile
