#include "piclist/ReplaceableList.h"
#include "ListFixtures.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace {

using namespace list_fixtures;

class ReplaceableListTest : public testing::Test {
protected:
    QString Put(const QString& name, const QByteArray& bytes) const {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir dir_;
};

TEST_F(ReplaceableListTest, OnlyACountAndExactlyItsRecordsOfJpegBytesAreAWholeList) {
    const QByteArray jpeg = JpegOf(1);
    QByteArray longRecord = Record(jpeg);
    qToLittleEndian<qint32>(0x7fff0000, longRecord.data());
    QByteArray notJpeg = jpeg;
    notJpeg[0] = 'X';
    const struct {
        const char* name;
        QByteArray bytes;
        bool whole;
    } cases[] = {
        {"empty list", ListFile(0, {}), true},
        {"two records", ListFile(2, {Record(jpeg), Record(JpegOf(2))}), true},
        {"a byte after the last record", ListFile(1, {Record(jpeg)}) + "x", false},
        {"a record longer than the file", ListFile(2, {Record(jpeg), longRecord}), false},
        {"fewer records than the count", ListFile(3, {Record(jpeg), Record(jpeg)}), false},
        {"a negative count", ListFile(-1, {}), false},
        {"a record that is no JPEG", ListFile(1, {Record(notJpeg)}), false},
        {"an empty record", ListFile(1, {Record({})}), false},
        {"a text file", "Milch, Eier, Brot\n", false},
        {"an empty file", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsWholeList(Put("list.lst", c.bytes)), c.whole);
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir_.filePath("fifo.lst")).constData(), 0644), 0);
    EXPECT_FALSE(IsWholeList(dir_.filePath("fifo.lst")));
    EXPECT_FALSE(IsWholeList(dir_.path()));
    EXPECT_FALSE(IsWholeList(dir_.filePath("missing.lst")));
}

// A list this run wrote may be replaced without reading it again, until someone changes it;
// then it is read, and a damaged list or any other file is not replaced unasked.
TEST_F(ReplaceableListTest, AListWrittenThisRunIsReplaceableUntilItBecomesSomethingElse) {
    const QString path = dir_.filePath("written.lst");
    WritePictureList(path, NumberedList(3));
    EXPECT_TRUE(MayReplaceUnasked(path));

    // Cut inside its last record, as a writer that died half-way leaves it.
    ASSERT_TRUE(QFile(path).resize(QFileInfo(path).size() - 10));
    EXPECT_FALSE(MayReplaceUnasked(path));

    Put("text.lst", "kein Bild\n");
    EXPECT_FALSE(MayReplaceUnasked(dir_.filePath("text.lst")));
    ASSERT_TRUE(QFile::link(dir_.filePath("text.lst"), dir_.filePath("link.lst")));
    EXPECT_FALSE(MayReplaceUnasked(dir_.filePath("link.lst")));
    // A whole list that another program made is replaceable too.
    EXPECT_TRUE(MayReplaceUnasked(Put("other.lst", ListFile(1, {Record(JpegOf(4))}))));
}

} // namespace
