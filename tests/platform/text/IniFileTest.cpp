#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/resources/Colours.h"
#include "platform/text/IniFile.h"

namespace {

const QByteArray kSample =
    "; comment line\r\n"
    "Stray=before any section\r\n"
    "[Chartora Data File]\r\n"
    "\r\n"
    "GraphTitle =   Rain in \"May\"  \r\n"
    "Label1 = \"  quoted  \"\r\n"
    "Label2 = 'single'\r\n"
    "Odd = \"half\r\n"
    "Mixed = \"a'\r\n"
    "graphtitle = second one loses\r\n"
    "Row1 = \"Mon\",\"3\"\n"
    "Empty =\r\n"
    "  ; indented comment = no\r\n"
    "NoEquals\r"
    "Price = \x80"
    "5\r\n"
    "[Other]\r\n"
    "Row2 = elsewhere\r\n";

}  // namespace

TEST(IniFile, ReadsValuesByTheProfileRules) {
    const IniFile ini = IniFile::Parse(kSample);
    struct Row {
        const char* section;
        const char* key;
        std::optional<QString> value;
    };
    const Row rows[] = {
        {"Chartora Data File", "GraphTitle", QString::fromUtf8("Rain in \"May\"")},
        {"CHARTORA data file", "GRAPHTITLE", QString::fromUtf8("Rain in \"May\"")},
        {"Chartora Data File", "Label1", QStringLiteral("  quoted  ")},
        {"Chartora Data File", "Label2", QStringLiteral("single")},
        {"Chartora Data File", "Odd", QStringLiteral("\"half")},
        {"Chartora Data File", "Mixed", QStringLiteral("\"a'")},
        {"Chartora Data File", "Row1", QStringLiteral("Mon\",\"3")},
        {"Chartora Data File", "Empty", QString()},
        {"Chartora Data File", "NoEquals", QString()},
        {"Chartora Data File", "Price", QString::fromUtf8("€5")},
        {"Chartora Data File", "; indented comment", std::nullopt},
        {"Chartora Data File", "Row2", std::nullopt},
        {"Chartora Data File", "Stray", std::nullopt},
        {"Other", "Row2", QStringLiteral("elsewhere")},
        {"Missing", "Row2", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.section) + "/" + row.key);
        EXPECT_EQ(row.value, ini.Value(row.section, row.key));
    }
    EXPECT_TRUE(ini.HasSection("chartora data file"));
    EXPECT_FALSE(ini.HasSection("Tabulon Colours"));
}

TEST(IniFile, UnreadableFileGivesNothing) {
    QTemporaryDir dir;
    EXPECT_FALSE(IniFile::Load(dir.filePath("absent.ini")).has_value());
    EXPECT_FALSE(IniFile::Load(dir.path()).has_value());
}

TEST(GetIniString, CutsValuesAt255Characters) {
    QTemporaryDir dir;
    const QString path = dir.filePath("long.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[S]\nLong=" + QByteArray(300, 'x') + "\nShort=y\n");
    file.close();
    EXPECT_EQ(QString(255, u'x'), General::GetIniString(path, "s", "long"));
    EXPECT_EQ("y", General::GetIniString(path, "S", "Short"));
    EXPECT_EQ("", General::GetIniString(path, "S", "None"));
    EXPECT_EQ("", General::GetIniString(dir.filePath("absent.ini"), "S", "Short"));
}
