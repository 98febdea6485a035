// gemino-lst run as a program: the round trip, the editors' rules, and failures that change
// nothing.
#include "LstFixture.h"

#include "pictures/DecodePipeline.h"
#include "pictures/ListPicture.h"
#include "platform/JpegCodec.h"

#include <QRegularExpression>

namespace {

// What the card-face or card-back editor would store for the file: its list picture, encoded.
QByteArray EditorRecord(const QString& path, PictureRules rules) {
    // The expected bytes come from the pictures code called in this process, not from the tool.
    // Comparing them with a record byte for byte therefore checks scaling and encoding together,
    // and it holds only as long as encoding the same picture twice gives the same bytes.
    return EncodeJpeg(MakeListPicture(path, rules));
}

using GeminoLstTest = LstFolder;

// A folder of pictures, a file named after it, and the list create makes of them.
class RoundTripTest : public LstFolder {
protected:
    void SetUp() override {
        // The folder gives its picture files in a file manager's order; notes, hidden files and
        // sub-folders stay out; a file named after it follows it.
        const QString bmp = Write("Bilder/bild 1.bmp", Encoded(Picture(1, 64, 48), "bmp"));
        // The names are chosen so that a plain character sort would fail: it would put "Bild
        // 10.jpg" first and the lower-case "bild 1.bmp" last. The expected order ignores case and
        // compares the numbers by value, so 10 comes after 3.
        const QString png = Write("Bilder/Bild 2.png", Encoded(Picture(2, 48, 64), "png"));
        const QString ico = Write("Bilder/Bild 3.ico", Encoded(Picture(3, 40, 40), "ico"));
        const QString jpg = Write("Bilder/Bild 10.jpg", EncodeJpeg(Picture(10, 640, 480)));
        Write("Bilder/Notizen.txt", "keine Bilder hier");
        Write("Bilder/.versteckt.png", Encoded(Picture(5, 20, 20), "png"));
        // If create went down into sub-folders, this picture would become a sixth record and the
        // count check at the end of SetUp would stop the test.
        Write("Bilder/Unter/Bild 0.png", Encoded(Picture(6, 20, 20), "png"));
        jpeg = Write("Extra.jpeg", EncodeJpeg(Picture(7, 300, 500)));
        inOrder = {bmp, png, ico, jpg, jpeg};
        created = Lst({"create", list, Path("Bilder"), jpeg});
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests of
        // this fixture can rely on a finished list.
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
        records = Records(list);
        // The tests index inOrder and the output lines by record number, so the count has to be
        // settled before any of them runs.
        ASSERT_EQ(records.size(), 5u);
    }

    QString jpeg;
    // The source files in the order their records must have: record i was made from inOrder[i].
    QStringList inOrder;
    // This initializer runs while the fixture object is built, before SetUp; it may call Path
    // because the base class is already constructed by then.
    const QString list = Path("karten.lst");
    Result created;
    std::vector<QByteArray> records;
};

TEST_F(RoundTripTest, CreateTakesTheFilesInNameOrderWithTheFaceEditorsRules) {
    EXPECT_EQ(created.err, QString());
    EXPECT_EQ(created.out, list + ": 5 Bilder geschrieben.\n");
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i], EditorRecord(inOrder[int(i)], PictureRules::Faces)) << i;
}

// The number of workers, up to the most the tool takes, changes nothing in the file.
TEST_F(RoundTripTest, TheNumberOfJobsChangesNothingInTheFile) {
    // With five pictures, 3 workers have to share them unevenly and 256 leaves most without work.
    // The list from SetUp, created without --jobs, is the reference for each run.
    for (const char* jobs : {"1", "3", "256"}) {
        const QString again = Path(QStringLiteral("jobs%1.lst").arg(jobs));
        ASSERT_EQ(Lst({"create", "--jobs", jobs, again, Path("Bilder"), jpeg}).exitCode, 0);
        EXPECT_EQ(Bytes(again), Bytes(list)) << "jobs " << jobs;
    }
}

TEST_F(RoundTripTest, InfoPrintsTheCountAndEachRecordsBytesAndSize) {
    const Result info = Lst({"info", list});
    ASSERT_EQ(info.exitCode, 0) << info.err.toStdString();
    QStringList expected = {list + ": 5 Bilder"};
    for (size_t i = 0; i < records.size(); ++i) {
        // The expected width and height come from decoding the stored record, not from the source
        // file, because create has already scaled the picture.
        const QImage picture = DecodeJpeg(records[i].constData(), size_t(records[i].size()));
        expected.append(QStringLiteral("Bild %1: %2 Bytes, %3 × %4 Pixel")
                            .arg(i + 1)
                            .arg(records[i].size())
                            .arg(picture.width())
                            .arg(picture.height()));
    }
    EXPECT_EQ(info.out, expected.join('\n') + '\n');
    // The lines above take their sizes from the records themselves, so a wrong scaling would pass
    // there. This fixed size catches it: the 48 × 64 picture grows by 200 / 64 = 3.125 to 150 ×
    // 200.
    EXPECT_TRUE(info.out.contains("Bild 2: ") && info.out.contains("150 × 200 Pixel"));
}

TEST_F(RoundTripTest, ExtractWritesEachRecordsBytesUnchanged) {
    const Result extracted = Lst({"extract", list, Path("Raus")});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err.toStdString();
    EXPECT_EQ(QDir(Path("Raus")).entryList(QDir::Files),
              QStringList({"001.jpg", "002.jpg", "003.jpg", "004.jpg", "005.jpg"}));
    // The file names count from 1 and are padded to three digits, so record 0 is compared with
    // 001.jpg.
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(Bytes(Path(QStringLiteral("Raus/%1.jpg").arg(i + 1, 3, 10, QChar('0')))),
                  records[i]);
}

// A second extract would overwrite them: it refuses before writing anything, also when only the
// last name is taken.
TEST_F(RoundTripTest, ExtractRefusesBeforeWritingWhenOneOfItsNamesIsTaken) {
    ASSERT_EQ(Lst({"extract", list, Path("Raus")}).exitCode, 0);
    const Result twice = Lst({"extract", list, Path("Raus")});
    EXPECT_EQ(twice.exitCode, 1);
    EXPECT_TRUE(twice.err.contains(Path("Raus/001.jpg"))) << twice.err.toStdString();
    // Only 005.jpg stays. A tool that checked each name just before writing it would now write
    // four files and fail at the fifth; checking all names first leaves the folder as it is.
    for (const char* name : {"001.jpg", "002.jpg", "003.jpg", "004.jpg"})
        ASSERT_TRUE(QFile::remove(Path("Raus/") + name));
    const Result last = Lst({"extract", list, Path("Raus")});
    EXPECT_EQ(last.exitCode, 1);
    EXPECT_EQ(last.err, "gemino-lst: Die Datei " + Path("Raus/005.jpg") +
                            " gibt es schon; sie wird nicht überschrieben.\n")
        << last.err.toStdString();
    // Hidden files are listed too, so a leftover temporary file with a leading dot would also fail
    // the test.
    EXPECT_EQ(QDir(Path("Raus")).entryList(QDir::Files | QDir::Hidden), QStringList{"005.jpg"});
    EXPECT_EQ(Bytes(Path("Raus/005.jpg")), records[4]);
}

TEST_F(GeminoLstTest, FacesStopAtHundredWithHalfSizeJpegsBacksTakeAllAtFullSize) {
    // 201 x 3 pictures: at full size the list picture is 200 x 3, from the half-size decoding
    // (101 x 2) it is 200 x 4, so the size tells which rule made it.
    const QByteArray photo = EncodeJpeg(Picture(1, 201, 3));
    // The file numbers are padded to three digits, so these are the same hundred files that come
    // first when the whole folder is given.
    QStringList hundred; // exactly the limit, given one by one
    for (int i = 1; i <= 150; ++i) {
        const QString path =
            Write(QStringLiteral("Fotos/f%1.jpg").arg(i, 3, 10, QChar('0')), photo);
        if (i <= 100)
            hundred.append(path);
    }
    struct Case {
        const char* list;
        QStringList options;
        QStringList inputs;
        int records;
        QSize size;
        bool limitMessage;
    };
    // The folder of 150 is cut to 100 with a message, exactly 100 pass silently, and backs keep
    // all 150. The heights follow from scaling to a width of 200: 3 × 200 / 201 = 2.99 rounds to
    // 3, while the half-size 2 × 200 / 101 = 3.96 rounds to 4.
    const Case cases[] = {{"voll.lst", {}, {Path("Fotos")}, 100, {200, 4}, true},
                          {"hundert.lst", {}, hundred, 100, {200, 4}, false},
                          {"rueck.lst", {"--backs"}, {Path("Fotos")}, 150, {200, 3}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const QString list = Path(QString::fromLatin1(c.list));
        // The options stand between the command and the list name; an empty options list adds no
        // argument at all.
        const Result result = Lst(QStringList{"create"} + c.options + QStringList{list} + c.inputs);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        if (c.limitMessage) {
            EXPECT_TRUE(result.err.contains(
                "gemino-lst: Es sind maximal 100 Bilder in der Liste erlaubt\n"))
                << result.err.toStdString();
        } else {
            EXPECT_EQ(result.err, QString());
        }
        const std::vector<QByteArray> records = Records(list);
        ASSERT_EQ(int(records.size()), c.records);
        for (const QByteArray& record : records)
            ASSERT_EQ(DecodeJpeg(record.constData(), size_t(record.size())).size(), c.size);
    }

    // A full face list takes nothing more and stays as it was; backs have no limit.
    const QString faces = Path("voll.lst");
    const QByteArray before = Bytes(faces);
    // This works on the list the first case above left behind. Adding to a full face list is not a
    // failure: the exit code stays 0, and only the message on stderr tells that the picture was
    // left out.
    const Result full = Lst({"add", faces, Path("Fotos/f001.jpg")});
    EXPECT_EQ(full.exitCode, 0) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains("Es sind maximal 100 Bilder in der Liste erlaubt"));
    EXPECT_EQ(Bytes(faces), before);
    const QString backs = Path("rueck.lst");
    ASSERT_EQ(Lst({"add", "--backs", backs, Path("Fotos/f001.jpg")}).exitCode, 0);
    EXPECT_EQ(Records(backs).size(), 151u);
}

// Each add writes the records already in the list as the bytes they are, never a new encoding
// of their pictures: ten adds leave the first picture exactly as it was created.
TEST_F(GeminoLstTest, AddsKeepTheBytesOfTheRecordsAlreadyThere) {
    const QString list = Path("Liste.lst");
    ASSERT_EQ(Lst({"create", "--backs", list, Write("a.png", Encoded(Picture(1, 90, 60), "png"))})
                  .exitCode,
              0);
    const std::vector<QByteArray> first = Records(list);
    // Each round adds a different picture, so a record that was swapped or written twice could not
    // pass for another. One created record and ten adds make the 11 expected below.
    for (int add = 0; add < 10; ++add) {
        const QString picture =
            Write(QStringLiteral("b%1.png").arg(add), Encoded(Picture(add + 2, 60, 90), "png"));
        ASSERT_EQ(Lst({"add", "--backs", list, picture}).exitCode, 0) << add;
    }
    const std::vector<QByteArray> after = Records(list);
    ASSERT_EQ(after.size(), 11u);
    // JPEG is lossy, so decoding and encoding the record again would be likely to change its
    // bytes; ten rounds give such a change ten chances to show.
    EXPECT_EQ(after[0], first[0]);
    // The second add's picture too is what its own add wrote.
    EXPECT_EQ(after[1], EditorRecord(Path("b0.png"), PictureRules::Backs));
}

TEST_F(GeminoLstTest, ADamagedInputFileLeavesNoListAndTheOldListAsItWas) {
    Write("Mappe/a.png", Encoded(Picture(1, 30, 20), "png"));
    // The data starts with the real eight-byte PNG signature, so it looks like a PNG at first and
    // fails only when its content is read. The length 16 is made up of the signature, the seven
    // characters of " kaputt" and the literal's closing zero byte.
    const QString damaged = Write("Mappe/b.png", QByteArray("\x89PNG\r\n\x1a\n kaputt", 16));
    Write("Mappe/c.png", Encoded(Picture(3, 30, 20), "png"));
    // Its own error text, as the editors report it, names the file.
    std::string loaderText;
    try {
        MakeListPicture(damaged, PictureRules::Faces);
    } catch (const std::exception& error) {
        loaderText = error.what();
    }
    // An empty text is contained in every string, so without this check the comparison with the
    // tool's error output would prove nothing.
    ASSERT_FALSE(loaderText.empty());

    const QString fresh = Path("neu.lst");
    // The damaged b.png lies between two good pictures in name order, so a tool that wrote records
    // as it went could already have stored a.png when it fails.
    const Result create = Lst({"create", fresh, Path("Mappe")});
    EXPECT_EQ(create.exitCode, 1);
    EXPECT_TRUE(create.err.contains(QString::fromStdString(loaderText)))
        << create.err.toStdString();
    EXPECT_TRUE(create.err.contains(damaged));
    EXPECT_FALSE(QFileInfo::exists(fresh));
    // No temporary file either, nor the writers' lock file.
    EXPECT_EQ(QDir(Path("")).entryList({"*.lst*", ".*lst*"}, QDir::Files | QDir::Hidden),
              QStringList());

    const QString old = Path("alt.lst");
    ASSERT_EQ(Lst({"create", old, Path("Mappe/a.png")}).exitCode, 0);
    const QByteArray before = Bytes(old);
    // Both commands would change an existing list, add by appending and create by replacing it.
    // The good c.png comes first in the arguments, so the failure arises only after a usable
    // picture.
    for (const char* command : {"add", "create"}) {
        SCOPED_TRACE(command);
        const Result result = Lst({command, old, Path("Mappe/c.png"), Path("Mappe")});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(damaged)) << result.err.toStdString();
        EXPECT_EQ(Bytes(old), before);
    }
}

TEST_F(GeminoLstTest, AMissingListOrInputIsReportedByName) {
    const QString missing = Path("fehlt.lst");
    Write("da.png", Encoded(Picture(1, 10, 10), "png"));
    struct Case {
        QStringList arguments;
        QString message;
    };
    // In the create case the first input exists and only the second is missing; one missing input
    // is enough to stop the whole list from being written.
    const Case cases[] = {
        {{"info", missing}, "Die Datei " + missing + " konnte nicht gefunden werden!"},
        {{"add", missing, Path("da.png")},
         "Die Datei " + missing + " konnte nicht gefunden werden!"},
        {{"extract", missing, Path("raus")},
         "Die Datei " + missing + " konnte nicht gefunden werden!"},
        {{"create", Path("neu.lst"), Path("da.png"), Path("weg.png")},
         "Die Datei oder der Ordner " + Path("weg.png") + " konnte nicht gefunden werden!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result result = Lst(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.startsWith("gemino-lst: " + c.message + "\n"))
            << result.err.toStdString();
        EXPECT_EQ(result.out, QString());
    }
    // None of the commands may create what it did not find: add does not start a new list, and
    // extract does not make its target folder when the list is missing.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(Path("neu.lst")));
    EXPECT_FALSE(QFileInfo::exists(Path("raus")));
}

TEST_F(GeminoLstTest, AnUnwritableTargetFailsAndLeavesNothing) {
    const QString picture = Write("da.png", Encoded(Picture(1, 10, 10), "png"));
    QDir().mkpath(Path("Ordner.lst"));
    const QString noFolder = Path("gibtsnicht/neu.lst");
    struct Case {
        const char* what;
        QString target;
    };
    for (const Case& c :
         {Case{"below a missing folder", noFolder}, Case{"a folder", Path("Ordner.lst")}}) {
        SCOPED_TRACE(c.what);
        const Result result = Lst({"create", c.target, picture});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.err.contains(c.target)) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains("Die Liste " + c.target + " wurde nicht geschrieben."));
    }
    // create does not make missing parent folders for the list it is asked to write.
    EXPECT_FALSE(QFileInfo::exists(Path("gibtsnicht")));
    EXPECT_TRUE(QFileInfo(Path("Ordner.lst")).isDir());
    EXPECT_TRUE(QDir(Path("Ordner.lst")).isEmpty());

    // extract into a path that is a file.
    const QString list = Path("gut.lst");
    ASSERT_EQ(Lst({"create", list, picture}).exitCode, 0);
    const Result extract = Lst({"extract", list, picture});
    EXPECT_EQ(extract.exitCode, 1);
    EXPECT_TRUE(extract.err.contains(picture)) << extract.err.toStdString();
}

TEST_F(GeminoLstTest, ADamagedListSaysWhereItBreaks) {
    const std::vector<QByteArray> jpegs = {EncodeJpeg(Picture(1, 20, 10)),
                                           EncodeJpeg(Picture(2, 20, 10)),
                                           EncodeJpeg(Picture(3, 20, 10))};
    QByteArray whole = ListBytes(3, jpegs);
    // Record 3 still announces its full size, but only about half of its bytes are there, so the
    // first two records stay readable.
    const QString cut = Write("kurz.lst", whole.left(whole.size() - jpegs[2].size() / 2));
    // The size of record 2 is right and only its 40 bytes are no JPEG, so the break shows when the
    // record is decoded, not when it is read.
    QByteArray garbage = ListBytes(3, {jpegs[0], QByteArray(40, 'x'), jpegs[2]});
    const QString bad = Write("kaputt.lst", garbage);
    struct Case {
        QString list;
        int good;
        QString where;
    };
    for (const Case& c : {Case{cut, 2, "Bild 3 ist mit "}, Case{bad, 1, "Bild 2 in " + bad}}) {
        SCOPED_TRACE(c.list.toStdString());
        const Result info = Lst({"info", c.list});
        EXPECT_EQ(info.exitCode, 1);
        // The first output line names the list, so each picture line follows a line break and can
        // be counted by it. For the second case the count is 1 although record 3 is intact: info
        // stops at the first bad record.
        EXPECT_EQ(info.out.count("\nBild "), c.good) << info.out.toStdString();
        EXPECT_TRUE(
            info.err.startsWith("gemino-lst: Die Datei " + c.list +
                                " ist beschädigt oder sie ist keine gültige Bilderliste!\n"))
            << info.err.toStdString();
        EXPECT_TRUE(info.err.contains(c.where)) << info.err.toStdString();
        // add refuses to build on it and leaves it alone.
        const QByteArray before = Bytes(c.list);
        EXPECT_EQ(
            Lst({"add", "--backs", c.list, Write("neu.png", Encoded(Picture(4, 9, 9), "png"))})
                .exitCode,
            1);
        EXPECT_EQ(Bytes(c.list), before);
    }
    // extract copies bytes only: the cut list gives its two whole records, then the failure.
    const Result extract = Lst({"extract", cut, Path("Rettung")});
    EXPECT_EQ(extract.exitCode, 1);
    EXPECT_EQ(QDir(Path("Rettung")).entryList(QDir::Files), QStringList({"001.jpg", "002.jpg"}));
    EXPECT_EQ(Bytes(Path("Rettung/002.jpg")), jpegs[1]);
}

TEST_F(GeminoLstTest, ARecordClaimingGigabytesDamagesTheListThereAtOnce) {
    // Two pictures, then a record claiming 2 GiB in a sparse file that long: nothing of it is
    // read, whatever the command.
    const QString list =
        Write("riesig.lst",
              ListBytes(3, {EncodeJpeg(Picture(1, 20, 10)), EncodeJpeg(Picture(2, 20, 10))}) +
                  Int32(0x7fffffff));
    // The file is made as long as the record claims, so a check against the end of the file would
    // find nothing wrong. Only the limit of 256 MiB can reject the record.
    ASSERT_TRUE(QFile(list).resize(QFileInfo(list).size() + 0x7fffffff));
    const qint64 size = QFileInfo(list).size();
    const QString where = QStringLiteral("Lesefehler in %1: Bild 3 ist mit 2147483647 Bytes größer "
                                         "als 256 MiB.")
                              .arg(list);
    const Result info = Lst({"info", list});
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_EQ(info.out.count("\nBild "), 2) << info.out.toStdString();
    EXPECT_TRUE(info.err.contains(where)) << info.err.toStdString();
    EXPECT_FALSE(info.err.contains("bad_alloc")) << info.err.toStdString();
    const Result add =
        Lst({"add", "--backs", list, Write("neu.png", Encoded(Picture(4, 9, 9), "png"))});
    EXPECT_EQ(add.exitCode, 1);
    EXPECT_TRUE(add.err.contains(where)) << add.err.toStdString();
    // Only the length is compared here, since comparing the bytes would mean reading more than 2
    // GiB.
    EXPECT_EQ(QFileInfo(list).size(), size);
    const Result extract = Lst({"extract", list, Path("Rettung")});
    EXPECT_EQ(extract.exitCode, 1);
    EXPECT_TRUE(extract.err.contains(where)) << extract.err.toStdString();
    EXPECT_EQ(QDir(Path("Rettung")).entryList(QDir::Files), QStringList({"001.jpg", "002.jpg"}));
}

TEST_F(GeminoLstTest, WrongCallsExitWithTwoAndHelpWithZero) {
    const Result help = Lst({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Aufruf:\n  gemino-lst info LISTE\n"))
        << help.out.toStdString();
    // Wrong calls give 2, while work that fails gives 1 in the tests above. The values 0 and 257
    // lie just outside the accepted range for --jobs, and the first entry is a call with no
    // arguments at all.
    const QStringList wrong[] = {{},
                                 {"mischen", "a.lst"},
                                 {"info"},
                                 {"info", "a.lst", "b.lst"},
                                 {"create", "a.lst"},
                                 {"extract", "a.lst"},
                                 {"info", "--backs", "a.lst"},
                                 {"create", "--jobs", "0", "a.lst", "b.png"},
                                 {"create", "--jobs", "257", "a.lst", "b.png"},
                                 {"create", "--jobs", "viele", "a.lst", "b.png"},
                                 {"create", "--schnell", "a.lst", "b.png"}};
    for (const QStringList& arguments : wrong) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Result result = Lst(arguments);
        EXPECT_EQ(result.exitCode, 2);
        // Only the end of the output is compared, because the lines before the help hint may
        // differ from one wrong call to the next.
        EXPECT_TRUE(result.err.endsWith("gemino-lst: Hilfe: gemino-lst --help\n"))
            << result.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists("a.lst"));
}

TEST_F(GeminoLstTest, TheProgressBarShowsOnATerminalOnly) {
    for (int i = 0; i < 3; ++i)
        Write(QStringLiteral("Drei/%1.png").arg(i), Encoded(Picture(i, 30, 20), "png"));
    const Result piped = Lst({"create", Path("leise.lst"), Path("Drei")});
    ASSERT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.err, QString());

    // The same with stderr on a pseudo terminal.
    Result shown;
    // The return value is what the terminal received, while the exit code arrives through the
    // second argument.
    const QByteArray seen = LstOnTerminal({"create", Path("laut.lst"), Path("Drei")}, shown);
    ASSERT_EQ(shown.exitCode, 0);
    EXPECT_TRUE(seen.contains("Bilder [##############################] 3/3")) << seen.toStdString();
    // A carriage return followed by the escape sequence that erases to the end of the line: this
    // is how the bar is wiped from the terminal.
    EXPECT_TRUE(seen.contains("\r\033[K")) << seen.toStdString();
    EXPECT_EQ(Bytes(Path("laut.lst")), Bytes(Path("leise.lst")));
}

} // namespace
