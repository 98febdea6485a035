// The INI file: integer forms, keys and sections without regard to case, and reading from memory.
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(IniFileTest, IntegersInDecimalAndHexadecimal) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"40", 40},
                 {"0x28", 40},
                 {"0X28", 40},
                 {" 7 ", 7},
                 {"-3", -3},
                 {"+5", 5},
                 {"0x", std::nullopt},
                 {"", std::nullopt},
                 {"4 0", std::nullopt},
                 {"zwei", std::nullopt},
                 {"12abc", std::nullopt},
                 {"99999999999", std::nullopt},
                 // The ends of int's range: INT_MIN reads as it is written back, but the
                 // hexadecimal INT_MIN has no positive counterpart to negate.
                 {"-2147483647", -2147483647},
                 {"-2147483648", std::numeric_limits<int>::min()},
                 {"-2147483649", std::nullopt},
                 {"2147483648", std::nullopt},
                 {"-0x80000000", std::nullopt},
                 {"-0x7FFFFFFF", -2147483647},
                 // Hexadecimal takes all 32 bits.
                 {"0x80000000", std::numeric_limits<int>::min()},
                 {"0xFFFFFFFF", -1},
                 {"0x100000000", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseIniInteger(c.text), c.value) << c.text;
}

TEST(IniFileTest, KeysAndSectionsMatchWithoutRegardToCase) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An older file in an 8-bit code page: "Größe" in Latin-1.
    file.write("[EINSTELLUNGEN]\r\nanzahl karten = 60\r\nName=Gr\xf6\xdf"
               "e\r\n");
    file.close();
    IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Einstellungen", "Anzahl Karten", 20), 60);
    EXPECT_EQ(ini.ReadString("Einstellungen", "Name", ""), QString::fromUtf8("Größe"));
    EXPECT_EQ(ini.ReadString("Andere", "Name", "x"), "x");
    ini.WriteInteger("einstellungen", "ANZAHL KARTEN", 80);
    ini.Save();
    IniFile again(path);
    EXPECT_EQ(again.ReadInteger("Einstellungen", "Anzahl Karten", 20), 80);
    EXPECT_EQ(again.ReadString("Einstellungen", "Name", ""), QString::fromUtf8("Größe"));
}

TEST(IniFileTest, ContentsFromMemoryReadAsTheFileAndSaveAsBytesSays) {
    QTemporaryDir dir;
    const QString path = dir.filePath("b.ini");
    const QByteArray contents("[Einstellungen]\nDeckblatt=-0x80000000\r\nAnzahl Spieler=2");
    IniFile ini(path, contents);
    EXPECT_FALSE(QFile::exists(path)); // nothing is read from or written to the path yet
    EXPECT_EQ(ini.ReadInteger("Einstellungen", "Deckblatt", 7), 7);
    EXPECT_EQ(ini.ReadInteger("Einstellungen", "Anzahl Spieler", 1), 2);
    ini.WriteBool("Einstellungen", "Automischen", false);
    EXPECT_EQ(ini.Bytes(), "[Einstellungen]\r\nDeckblatt=-0x80000000\r\nAnzahl Spieler=2\r\n"
                           "Automischen=0\r\n");
    ini.Save();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ini.Bytes());
}

// A file that is no settings file is read as empty at once: a pipe never blocks the start, and a
// huge file is not read at all.
TEST(IniFileTest, AnythingButASmallRegularFileReadsAsEmptyAtOnce) {
    QTemporaryDir dir;
    const QByteArray settings = "[Einstellungen]\r\nAnzahl Karten=60\r\n";
    const auto writeFile = [&](const char* name, const QByteArray& bytes, qint64 size) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        EXPECT_TRUE(file.resize(size));
    };
    writeFile("groß.ini", settings, std::int64_t{1} << 30); // sparse: takes no disk
    writeFile("grenze.ini", settings, MaxIniFileBytes);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("rohr.ini")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("null.ini")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("ordner.ini"));
    const struct {
        const char* name;
        int cards;
    } cases[] = {{"grenze.ini", 60}, {"groß.ini", 20},   {"rohr.ini", 20},
                 {"null.ini", 20},   {"ordner.ini", 20}, {"fehlt.ini", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        auto reading = std::async(std::launch::async, [path] {
            return IniFile(path).ReadInteger("Einstellungen", "Anzahl Karten", 20);
        });
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "still reading";
            // A writer that comes and goes ends the reader's wait on the pipe.
            ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
        }
        EXPECT_EQ(reading.get(), c.cards);
    }
}

} // namespace
