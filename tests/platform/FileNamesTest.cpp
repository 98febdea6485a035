// Which existing file a name chosen in a list dialog means.
#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FileNamesTest, ANameMeansTheFileWhoseExtensionDiffersOnlyInCase) {
    QTemporaryDir dir;
    for (const char* name : {"Tiere.lst", "Tiere.Lst", "Zahlen.Lst", "Genau.LST", "Genau.lst",
                             "tiere2.lst", "Punkt.lst.alt"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* chosen;
        const char* meant;
    } cases[] = {
        {"Tiere.LST", "Tiere.lst"},   // the lower-case extension first
        {"Zahlen.LST", "Zahlen.Lst"}, // any other case when there is none
        {"Genau.LST", "Genau.LST"},   // an existing file is itself
        {"TIERE.LST", "TIERE.LST"},   // the name before the extension is exact
        {"Tiere2.LST", "Tiere2.LST"}, //
        {"Neu.LST", "Neu.LST"},       // nothing there: as chosen
        {"Punkt.LST", "Punkt.LST"},   //
        {"Tiere", "Tiere"},           // no extension to differ in
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(FileMeant(dir.filePath(c.chosen)), dir.filePath(c.meant));
    }
}

TEST(FileNamesTest, SameFileIsTheSameCanonicalPath) {
    QTemporaryDir dir;
    QFile file(dir.filePath("DeckImg.lst"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QFile other(dir.filePath("DECKIMG.LST"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QDir(dir.path()).mkdir("unter"));
    ASSERT_TRUE(QFile::link(dir.filePath("DeckImg.lst"), dir.filePath("Verweis.lst")));
    const QString path = dir.filePath("DeckImg.lst");
    EXPECT_TRUE(IsSameFile(path, dir.filePath("unter/../DeckImg.lst")));
    EXPECT_TRUE(IsSameFile(path, dir.filePath("Verweis.lst")));
    EXPECT_FALSE(IsSameFile(path, dir.filePath("DECKIMG.LST")));
    EXPECT_FALSE(IsSameFile(dir.filePath("fehlt.lst"), dir.filePath("fehlt.lst")));
}

} // namespace
