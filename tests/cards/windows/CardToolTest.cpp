/*
 * Compacts a real card file through the frame's function, first while it is open, then once
 * closed, and reopens it to check its contents.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "cards/model/CardTestFiles.h"
#include "cards/windows/CardTool.h"
#include "frame/DatabaseCompaction.h"
#include "platform/jet/JetError.h"

TEST(CardTool, FrameCompactsCardFilesThroughTheLayer) {
    RegisterCardTool();
    QTemporaryDir folder;
    // Kept apart from the card file, so that anything compaction leaves behind shows in the
    // emptiness check.
    QTemporaryDir scratch;
    const QString path = folder.filePath("cards.tbr");
    CardFile::CreateNewDataBase(path, 2);
    {
        // Released at the block's end, before the compaction that must succeed.
        auto file = CardFile::OpenDatabase(path, false);
        AddCard(file->DataBase(), "Wren");
        // A file open in a card window is refused and left alone.
        EXPECT_EQ(ErrorNumberOf([&] { General::CompactDatabaseFile(path, scratch.path()); }),
                  jet::Error::kFileInUse);
    }
    General::CompactDatabaseFile(path, scratch.path());
    EXPECT_TRUE(QDir(scratch.path()).isEmpty());
    auto file = CardFile::OpenDatabase(path, false);
    EXPECT_EQ(file->DataBase().OpenDynaset(CardFile::kCardTable)->RecordCount(), 1);
    // The 2 given at creation outlives compaction.
    EXPECT_EQ(file->TableProperty("ViewType"), QVariant::fromValue<qint16>(2));
}
