// The graph data file: an ".ini"-style text in Windows-1252, every line ended by CR LF, with
// the one section "[Chartora Data File]". The writer puts out exactly these lines, in order:
//
//   [Chartora Data File]
//   (empty line)
//   GraphTitle = <title>            Label1 = <x axis title>     Label2 = <y axis title>
//   GraphType = BarChart | PieChart | LineGraph | Scattergram   (no line for another value)
//   BarType = Solid Bars | Bar Line | Histogram                 (likewise)
//   JoinPoints, 3D, AutoScale, UseColour, DisplayLegend, DisplayLineOfBestFit,
//   DisplayCorrelation = True | False
//   PieLabels = No Labels | Labels | Percentages | Labels and Percentages
//   PieStartingAngle =<Str>  3DPieElevation =<Str>  3DPieRotation =<Str>   (no blank of the
//                            key's own: Str puts one before a non-negative value, " 90")
//   PointType = Cross | Single Point | Circle | None
//   3DBackgroundColour = &H<hex>  HistogramColour = &H<hex>   (upper case, no leading zeros)
//   Minimum Value0 = <Str>  Maximum Value0 = <Str>  Minimum Value1 = ...  Maximum Value1 = ...
//                            (so "=  0.5" with two blanks, "= -3" with one)
//   Font Name = <face>
//   NumberOfDataSeries = <n>
//   DataSeries1 = <name> ... DataSeries<n> = <name>
//   Row<r> = "<cell 0>","<cell 1>",...,"<cell n>"   for each row r - 1 with text in columns
//                                                    0 to n, in row order
//
// Example row: row 2 with the label Mon and the value 3, one series: Row3 = "Mon","3".
// Texts are written as they stand except that CR and LF become blanks, so that a value can
// never start a line of its own. The reader looks every key up by name, so it does not depend
// on the order of the lines.
#include <QFile>
#include <algorithm>
#include <array>

#include "chart/engine/Graph.h"
#include "platform/base/AppError.h"
#include "platform/base/FileReading.h"
#include "platform/base/FileSaving.h"
#include "platform/text/Cp1252.h"
#include "platform/text/IniFile.h"
#include "platform/text/NumberText.h"
#include "platform/text/SharedFunctions.h"

namespace {

const QString kSection = QStringLiteral("Chartora Data File");
const QString kCellSeparator = QStringLiteral("\",\"");

const std::array<QString, 4> kGraphTypeWords = {"BarChart", "PieChart", "LineGraph", "Scattergram"};
const std::array<QString, 3> kBarTypeWords = {"Solid Bars", "Bar Line", "Histogram"};
const std::array<QString, 4> kPieLabelWords = {"No Labels", "Labels", "Percentages",
                                               "Labels and Percentages"};
const std::array<QString, 4> kPointTypeWords = {"Cross", "Single Point", "Circle", "None"};

QString OneLine(QString text) {
    text.replace('\r', ' ');
    text.replace('\n', ' ');
    return text;
}

QString BoolWord(bool value) {
    return General::BoolToStr(value ? -1 : 0);
}

QString ColourText(int32_t colour) {
    return "&H" + QString::number(static_cast<uint32_t>(colour), 16).toUpper();
}

// The word of an enumerated setting; nothing for a value that has none.
template <size_t N>
const QString* WordOf(const std::array<QString, N>& words, int32_t value) {
    return value >= 0 && static_cast<size_t>(value) < N ? &words[static_cast<size_t>(value)]
                                                        : nullptr;
}

int16_t NearestShort(double value) {
    const double rounded = General::Nearest(value);
    if (!(rounded >= -32768.0)) return rounded > 0 ? 32767 : -32768;  // also a NaN
    return static_cast<int16_t>(std::min(rounded, 32767.0));
}

// "&H" and up to eight hexadecimal digits as a 32-bit pattern, else the numeric reading.
int32_t ColourValue(const QString& text) {
    if (!text.startsWith("&H", Qt::CaseInsensitive)) return General::NearestInt(General::Val(text));
    int32_t digits = 0;
    const auto isHexDigit = [](QChar ch) {
        return ch.isDigit() || (ch.toLower() >= 'a' && ch.toLower() <= 'f');
    };
    while (digits < 8 && 2 + digits < text.size() && isHexDigit(text[2 + digits])) ++digits;
    return static_cast<int32_t>(text.mid(2, digits).toUInt(nullptr, 16));
}

int32_t IndexOfWord(const QString& value, const QString* words, int count, int32_t otherwise) {
    for (int i = 0; i < count; ++i) {
        if (value == words[i]) return i;
    }
    return otherwise;
}

}  // namespace

QByteArray Graph::GraphDataText() {
    QStringList lines;
    const auto add = [&lines](const QString& key, const QString& value) {
        lines << key + " = " + value;
    };
    lines << "[" + kSection + "]" << QString();
    add("GraphTitle", OneLine(m_GraphTitle));
    add("Label1", OneLine(m_AxisLabel[0]));
    add("Label2", OneLine(m_AxisLabel[1]));
    if (const QString* word = WordOf(kGraphTypeWords, m_GraphType)) add("GraphType", *word);
    if (const QString* word = WordOf(kBarTypeWords, m_BarChartType)) add("BarType", *word);
    add("JoinPoints", BoolWord(m_JoinPoints));
    add("3D", BoolWord(m_Graph3D));
    add("AutoScale", BoolWord(m_AutoScale));
    add("UseColour", BoolWord(m_UseColour));
    add("DisplayLegend", BoolWord(m_DisplayLegend));
    add("DisplayLineOfBestFit", BoolWord(m_DisplayLineOfBestFit));
    add("DisplayCorrelation", BoolWord(m_DisplayCorrelation));
    if (const QString* word = WordOf(kPieLabelWords, m_PieLabels)) add("PieLabels", *word);
    lines << "PieStartingAngle =" + General::Str(m_PieStartingAngle);
    lines << "3DPieElevation =" + General::Str(m_Pie3DElevation);
    lines << "3DPieRotation =" + General::Str(m_Pie3DRotation);
    if (const QString* word = WordOf(kPointTypeWords, m_PointType)) add("PointType", *word);
    add("3DBackgroundColour", ColourText(m_Background3DColour));
    add("HistogramColour", ColourText(m_HistogramColour));
    for (int i = 0; i < 2; ++i) {
        add("Minimum Value" + QString::number(i),
            General::Str(m_AxisMinimum[static_cast<size_t>(i)]));
        add("Maximum Value" + QString::number(i),
            General::Str(m_AxisMaximum[static_cast<size_t>(i)]));
    }
    add("Font Name", OneLine(m_GraphFont));
    const int32_t series = NumberOfDataSeries();
    add("NumberOfDataSeries", QString::number(series));
    for (int32_t k = 1; k <= series; ++k) {
        add("DataSeries" + QString::number(k), OneLine(m_SeriesLabel[static_cast<size_t>(k - 1)]));
    }
    for (int32_t row = 0; row < kRows; ++row) {
        const auto& cells = m_Data[static_cast<size_t>(row)];
        QStringList quoted;
        bool hasText = false;
        for (int32_t c = 0; c <= series; ++c) {
            hasText = hasText || !cells[static_cast<size_t>(c)].isEmpty();
            quoted << OneLine(cells[static_cast<size_t>(c)]);
        }
        if (hasText)
            add("Row" + QString::number(row + 1), "\"" + quoted.join(kCellSeparator) + "\"");
    }
    return Cp1252::Encode(lines.join("\r\n") + "\r\n");
}

std::optional<Graph::UnkeptText> Graph::FirstUnkeptText() {
    const auto unkept = [](const QString& text) { return !Cp1252::CanEncode(text); };
    const std::pair<QString, const QString*> texts[] = {
        {QStringLiteral("The graph title"), &m_GraphTitle},
        {QStringLiteral("The x-axis label"), &m_AxisLabel[0]},
        {QStringLiteral("The y-axis label"), &m_AxisLabel[1]},
        {QStringLiteral("The font name"), &m_GraphFont},
    };
    for (const auto& [place, text] : texts) {
        if (unkept(*text)) return UnkeptText{place, *text};
    }
    const int32_t series = NumberOfDataSeries();
    for (int32_t k = 1; k <= series; ++k) {
        const QString& name = m_SeriesLabel[static_cast<size_t>(k - 1)];
        if (unkept(name)) return UnkeptText{QStringLiteral("The name of series %1").arg(k), name};
    }
    // The cells of the rows the file writes: columns 0 to the number of series.
    for (int32_t row = 0; row < kRows; ++row) {
        const auto& cells = m_Data[static_cast<size_t>(row)];
        for (int32_t c = 0; c <= series; ++c) {
            const QString& text = cells[static_cast<size_t>(c)];
            if (!unkept(text)) continue;
            const QString place =
                c == 0 ? QStringLiteral("The label in row %1").arg(row + 1)
                       : QStringLiteral("The value in row %1 of series %2").arg(row + 1).arg(c);
            return UnkeptText{place, text};
        }
    }
    return std::nullopt;
}

void Graph::SaveGraphData(const QString& fileName) {
    const QByteArray text = GraphDataText();
    if (const std::optional<QString> reason = General::TrySaveFileBytes(fileName, text)) {
        throw AppError(RuntimeError::kPathFileAccess,
                       "Cannot write the graph data file " + fileName + ": " + *reason);
    }
}

void Graph::LoadGraphData(const QString& fileName) {
    const IniFile ini = IniFile::Parse(General::ReadFileBytes(fileName, kMaxDataFileBytes));
    if (!ini.HasSection(kSection)) {
        throw AppError(GraphError::kInvalidFileFormat, fileName + " is not a graph data file.");
    }
    LoadGraphDataFrom(ini);
}

void Graph::LoadGraphDataText(const QByteArray& text) {
    const IniFile ini = IniFile::Parse(text);
    if (!ini.HasSection(kSection)) {
        throw AppError(GraphError::kInvalidFileFormat, "The text is not a graph data file.");
    }
    LoadGraphDataFrom(ini);
}

QString Graph::ReadDataFileValue(const IniFile& file, const QString& key) {
    return file.Value(kSection, key).value_or(QString());
}

// Every value goes straight into its field, without the setters' change tests; an absent key
// gives its default. Enumerations that a word does not name, and counts or angles beyond their
// range, are kept within what the graph can draw.
void Graph::LoadGraphDataFrom(const IniFile& file) {
    const auto value = [&file](const QString& key) { return ReadDataFileValue(file, key); };
    const auto number = [&value](const QString& key) { return General::Val(value(key)); };

    m_GraphTitle = value("GraphTitle");
    m_AxisLabel[0] = value("Label1");
    m_AxisLabel[1] = value("Label2");
    const QString graphType = value("GraphType").toLower();
    m_GraphType = graphType == "piechart"      ? ChartType::kPieChart
                  : graphType == "linegraph"   ? ChartType::kLineGraph
                  : graphType == "scattergram" ? ChartType::kScattergram
                                               : ChartType::kBarChart;
    m_BarChartType = IndexOfWord(value("BarType"), kBarTypeWords.data(), 3, BarType::kSolidBars);
    m_JoinPoints = General::StrToBool(value("JoinPoints"));
    m_Graph3D = General::StrToBool(value("3D"));
    m_AutoScale = General::StrToBool(value("AutoScale"));
    m_UseColour = General::StrToBool(value("UseColour"));
    m_DisplayLegend = General::StrToBool(value("DisplayLegend"));
    m_DisplayLineOfBestFit = General::StrToBool(value("DisplayLineOfBestFit"));
    m_DisplayCorrelation = General::StrToBool(value("DisplayCorrelation"));
    // "Labels" and anything unknown give labels on the slices.
    const QString pieLabels = value("PieLabels");
    m_PieLabels = pieLabels == kPieLabelWords[0]   ? PieLabelType::kNoLabels
                  : pieLabels == kPieLabelWords[2] ? PieLabelType::kPercentages
                  : pieLabels == kPieLabelWords[3] ? PieLabelType::kLabelsAndPercentages
                                                   : PieLabelType::kLabels;
    m_PieStartingAngle = NearestShort(number("PieStartingAngle"));
    m_Pie3DElevation = NearestShort(number("3DPieElevation"));
    m_Pie3DRotation = NearestShort(number("3DPieRotation"));
    // "Single Point" and anything unknown give single points.
    const QString pointType = value("PointType");
    m_PointType = pointType == kPointTypeWords[3]   ? PointKind::kNone
                  : pointType == kPointTypeWords[0] ? PointKind::kCross
                  : pointType == kPointTypeWords[2] ? PointKind::kCircle
                                                    : PointKind::kSinglePoint;
    m_Background3DColour = ColourValue(value("3DBackgroundColour"));
    m_HistogramColour = ColourValue(value("HistogramColour"));
    for (int i = 0; i < 2; ++i) {
        m_AxisMinimum[static_cast<size_t>(i)] = number("Minimum Value" + QString::number(i));
        m_AxisMaximum[static_cast<size_t>(i)] = number("Maximum Value" + QString::number(i));
    }
    m_GraphFont = value("Font Name");
    SetNumberOfDataSeries(General::NearestInt(General::Max(number("NumberOfDataSeries"), 1)));
    for (int32_t k = 1; k <= kSeries; ++k) {
        const QString name = value("DataSeries" + QString::number(k));
        if (!name.isEmpty()) m_SeriesLabel[static_cast<size_t>(k - 1)] = name;
    }
    for (int32_t row = 0; row < kRows; ++row) LoadRow(row, value("Row" + QString::number(row + 1)));
    m_Stale = true;
    m_Dirty = true;
}

// The reader has dropped the outer pair of quotes, so the value is the cells joined by quote,
// comma, quote. Cells beyond the fifth are ignored.
void Graph::LoadRow(int32_t row, const QString& value) {
    auto& cells = m_Data[static_cast<size_t>(row)];
    for (QString& cell : cells) cell.clear();
    qsizetype start = 0;
    for (size_t c = 0; c < cells.size() && start < value.size(); ++c) {
        const qsizetype found = value.indexOf(kCellSeparator, start);
        const qsizetype end = found < 0 ? value.size() : found;
        cells[c] = value.mid(start, end - start);
        NoteDecimals(cells[c]);
        if (found < 0) break;
        start = found + kCellSeparator.size();
    }
}
