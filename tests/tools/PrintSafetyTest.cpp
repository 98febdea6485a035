// gemino-lst print against a disk that runs full and against files in the output's place: the
// old file stays, and only a PDF or nothing is replaced.
#include "PrintFixture.h"

#include "DiskFaults.h"

#include <cstdint>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using PrintSafetyTest = PrintFolder;

// The output replaces a PDF or nothing: a list, another file or a device given in its place by
// mistake stays as it is, and a link is followed only to a PDF, which is replaced while the link
// stays.
TEST_F(PrintSafetyTest, TheOutputReplacesOnlyAPdfAndALinkIsFollowedOnlyToOne) {
    const QString list = Path("gut.lst");
    WriteList(list, Solids(2));
    const QByteArray listBytes = Bytes(list);
    const QByteArray oldPdf = "%PDF-1.4\n% die alte Datei\n";
    const auto link = [this](const QString& name, const QString& target) {
        EXPECT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(Path(name)).constData()),
                  0);
        return Path(name);
    };
    ASSERT_EQ(::link(QFile::encodeName(list).constData(),
                     QFile::encodeName(Path("zweitname.pdf")).constData()),
              0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("warte.pdf")).constData(), 0644), 0);
    // The null device's numbers, made here, so no device of the system is at stake.
    const bool device = ::mknod(QFile::encodeName(Path("geraet.pdf")).constData(), S_IFCHR | 0666,
                                makedev(1, 3)) == 0;
    const QString notPdf = " gibt es schon, und sie ist keine PDF-Datei; sie wird nicht ersetzt.";
    const QString notFile =
        " gibt es schon, und sie ist keine gewöhnliche Datei; sie wird nicht ersetzt.";
    struct Case {
        const char* what;
        QString output;
        QString refusal;      // the first line of the message; empty: the PDF is written
        QString written = {}; // the file that then holds the PDF
    };
    std::vector<Case> cases = {
        {"a list named .pdf", Write("liste.pdf", listBytes),
         "Die Datei " + Path("liste.pdf") + notPdf},
        {"a hard link of a list", Path("zweitname.pdf"),
         "Die Datei " + Path("zweitname.pdf") + notPdf},
        {"a text", Write("notiz.pdf", "Einkaufsliste"), "Die Datei " + Path("notiz.pdf") + notPdf},
        {"an empty file", Write("leer.pdf", ""), "Die Datei " + Path("leer.pdf") + notPdf},
        {"a FIFO", Path("warte.pdf"), "Die Datei " + Path("warte.pdf") + notFile},
        {"a link to a list", link("verweis.pdf", list),
         "Die Datei " + Path("verweis.pdf") + " (ein Verweis auf " + list + ")" + notPdf},
        {"a link to a FIFO", link("rohr.pdf", "warte.pdf"),
         "Die Datei " + Path("rohr.pdf") + " (ein Verweis auf " + Path("warte.pdf") + ")" +
             notFile},
        {"a link to nothing", link("ins-leere.pdf", "fehlt.pdf"),
         "Die Datei " + Path("ins-leere.pdf") + " ist ein Verweis auf " + Path("fehlt.pdf") +
             ", und dort ist keine Datei; sie wird nicht ersetzt."},
        {"a PDF", Write("alt.pdf", oldPdf), {}, Path("alt.pdf")},
        {"a link to a PDF",
         link("zum-pdf.pdf", Write("Ordner/ziel.pdf", oldPdf)),
         {},
         Path("Ordner/ziel.pdf")},
        {"nothing", Path("neu.pdf"), {}, Path("neu.pdf")},
    };
    if (device) {
        cases.push_back(
            {"a device", Path("geraet.pdf"), "Die Datei " + Path("geraet.pdf") + notFile});
        cases.push_back({"a link to a device", link("zum-geraet.pdf", "geraet.pdf"),
                         "Die Datei " + Path("zum-geraet.pdf") + " (ein Verweis auf " +
                             Path("geraet.pdf") + ")" + notFile});
    }
    const auto kind = [](const QString& path) {
        struct stat status {};
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode)
                                                                          : -1;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = kind(c.output);
        const QString linkTarget = QFile::symLinkTarget(c.output);
        // A regular file's bytes (through a link); a FIFO or a device is never opened.
        struct stat followed {};
        const bool regular = ::stat(QFile::encodeName(c.output).constData(), &followed) == 0 &&
                             S_ISREG(followed.st_mode);
        const QByteArray bytes = regular ? Bytes(c.output) : QByteArray();
        const Result result = Lst({"print", list, c.output});
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
            EXPECT_TRUE(Bytes(c.written).startsWith("%PDF-"));
            EXPECT_NE(Bytes(c.written), oldPdf);
            EXPECT_EQ(QFile::symLinkTarget(c.output), linkTarget); // a link stays a link
            EXPECT_EQ(Render(c.written, 10).size(), 1u);
            continue;
        }
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "gemino-lst: " + c.refusal + "\ngemino-lst: Die Datei " + c.output +
                                  " wurde nicht geschrieben.\n");
        EXPECT_EQ(result.out, QString());
        EXPECT_EQ(kind(c.output), before);
        EXPECT_EQ(QFile::symLinkTarget(c.output), linkTarget);
        if (regular) {
            EXPECT_EQ(Bytes(c.output), bytes);
        }
    }
    EXPECT_EQ(Bytes(list), listBytes);
    if (!device)
        GTEST_SKIP() << "the device cases need the right to make a device node (root)";
}

// A disk may take only part of a write, and a buffered file reports nothing for it: the tool checks
// every write and the file's size, so a full disk gives no broken PDF in place of the old.
TEST_F(PrintSafetyTest, AFullDiskLeavesTheOldPdfAndNoBrokenOne) {
    SmallFileSystem disk(64);
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.Problem().toStdString();
    // Noise stays large as JPEG: the PDF holds the records as they are, more than the disk takes.
    std::vector<QImage> noise;
    std::uint32_t state = 12345;
    for (int i = 0; i < 3; ++i) {
        QImage picture(200, 200, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                state = state * 1664525u + 1013904223u;
                picture.setPixel(x, y, 0xff000000u | (state >> 8));
            }
        }
        noise.push_back(picture);
    }
    WriteList(Path("rauschen.lst"), noise);
    ASSERT_GT(QFileInfo(Path("rauschen.lst")).size(), 64 * 1024);
    WriteList(Path("klein.lst"), Solids(2));
    const QString pdf = disk.Path() + QStringLiteral("/karten.pdf");
    const QByteArray old = "%PDF-1.4\n% die alte Datei\n";
    {
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }

    const Result full = Lst({"print", Path("rauschen.lst"), pdf});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.err, "gemino-lst: Die Datei " + pdf +
                            " kann nicht geschrieben werden.\ngemino-lst: Die Datei " + pdf +
                            " wurde nicht geschrieben.\n");
    EXPECT_EQ(full.out, QString());
    EXPECT_EQ(Bytes(pdf), old);
    EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{"karten.pdf"});

    // What fits is written, on the same disk.
    const Result fits = Lst({"print", Path("klein.lst"), pdf});
    EXPECT_EQ(fits.exitCode, 0) << fits.err.toStdString();
    EXPECT_EQ(Render(pdf, 10).size(), 1u);
}

} // namespace
