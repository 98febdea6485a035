// gemino-lst print on lists, run as a program, its PDF read by poppler as a user sees it: the
// footer's count of sheets, the pairs and the backs behind their faces, the pages, the pictures as
// the list stores them, calls that fail without writing anything, and the help.
#include "PrintFixture.h"

#include "JpegFixtures.h"
#include "platform/JpegCodec.h"

#include <QSet>
#include <cstdint>

namespace {

using PrintTest = PrintFolder;

TEST_F(PrintTest, TheFooterCountsTheSheetsAndNamesTheBacks) {
    WriteList(Path("zwanzig.lst"), Solids(20));
    WriteList(Path("deck.lst"), Solids(1));
    const QString pdf = Path("blaetter.pdf");
    const Result result = Lst({"print", "--backs", Path("deck.lst"), Path("zwanzig.lst"), pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // 40 cards, 15 a sheet: three sheets, each followed by its backs.
    const QStringList expected = {
        "zwanzig.lst · Blatt 1 von 3 · 50 mm", "zwanzig.lst · Blatt 1 von 3, Rückseite · 50 mm",
        "zwanzig.lst · Blatt 2 von 3 · 50 mm", "zwanzig.lst · Blatt 2 von 3, Rückseite · 50 mm",
        "zwanzig.lst · Blatt 3 von 3 · 50 mm", "zwanzig.lst · Blatt 3 von 3, Rückseite · 50 mm",
    };
    for (int page = 1; page <= 6; ++page)
        EXPECT_EQ(PageText(pdf, page).trimmed(), expected[page - 1]) << "page " << page;
}

TEST_F(PrintTest, PairsInListOrderAndBacksMirroredBehindTheirFaces) {
    // Two-coloured pictures (left third darker), so a mirrored picture would show.
    WriteList(Path("vier.lst"),
              {Picture(1, 60, 60), Picture(2, 60, 60), Picture(3, 60, 60), Picture(4, 60, 60)});
    WriteList(Path("deck.lst"), {Picture(7, 60, 60), Picture(8, 60, 60), Picture(9, 60, 60)});
    const QString pdf = Path("paare.pdf");
    // With stderr on a terminal the progress shows there.
    Result result;
    const QByteArray terminal =
        LstOnTerminal({"print", "--backs", Path("deck.lst") + ":2", Path("vier.lst"), pdf}, result);
    ASSERT_EQ(result.exitCode, 0) << terminal.toStdString();
    EXPECT_EQ(result.out, pdf + ": 8 Karten auf 2 Seiten geschrieben.\n");
    EXPECT_TRUE(terminal.contains("Karten [##############################] 4/4"))
        << terminal.toStdString();
    EXPECT_TRUE(terminal.endsWith("\r\033[K")) << terminal.toStdString();

    const std::vector<Page> pages = Render(pdf, 25);
    ASSERT_EQ(pages.size(), 2u);
    const Grid grid = A4Grid;
    const QImage back = Picture(8, 60, 60);
    // The card at x, y shows the picture upright: its dark third on the left.
    const auto shows = [&](const Page& page, double x, double y, const QImage& picture) {
        const QRgb dark = page.At(x + 10, y + 25);
        const QRgb light = page.At(x + 38, y + 25);
        EXPECT_TRUE(Near(dark, picture.pixel(5, 30))) << Rgb(dark);
        EXPECT_TRUE(Near(light, picture.pixel(55, 30))) << Rgb(light);
    };
    for (int slot = 0; slot < 9; ++slot) {
        SCOPED_TRACE(slot);
        const double behindX = 210 - grid.X(slot) - grid.card;
        if (slot < 8) {
            shows(pages[0], grid.X(slot), grid.Y(slot), Picture(1 + slot / 2, 60, 60));
            shows(pages[1], behindX, grid.Y(slot), back);
        } else {
            EXPECT_TRUE(IsWhite(pages[0].At(grid.X(slot) + 25, grid.Y(slot) + 25)));
            EXPECT_TRUE(IsWhite(pages[1].At(behindX + 25, grid.Y(slot) + 25)));
        }
    }
}

TEST_F(PrintTest, PagesForTwentyTwentyOneAndHundredPictures) {
    for (int count : {20, 21, 100})
        WriteList(Path(QStringLiteral("%1.lst").arg(count)), Solids(count));
    WriteList(Path("deck.lst"), Solids(1));
    const QStringList letter48 = {"--paper", "Letter", "--size", "48"}; // 4 x 5 cards a sheet
    const QStringList backs = {"--backs", Path("deck.lst")};
    struct Case {
        int pictures;
        QStringList options;
        int pages;
        int lastFacePage; // 1-based
        int cardsOnIt;
        Grid grid;
    };
    const Grid letter{(215.9 - 4 * 48) / 2, (279.4 - 5 * 48) / 2, 48, 4, 5};
    const Grid a4 = A4Grid;
    const Case cases[] = {
        {20, letter48 + QStringList{"--once"}, 1, 1, 20, letter},
        {21, letter48 + QStringList{"--once"}, 2, 2, 1, letter},
        {100, letter48 + QStringList{"--once"}, 5, 5, 20, letter},
        {21, letter48, 3, 3, 2, letter},
        {21, letter48 + backs, 6, 5, 2, letter},
        {100, backs, 28, 27, 5, a4}, // 200 cards, 15 a sheet, each sheet with its backs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(c.pictures).arg(c.options.join(' ')).toStdString());
        const QString pdf = Path("seiten.pdf");
        const Result result = Lst(QStringList{"print"} + c.options +
                                  QStringList{Path(QStringLiteral("%1.lst").arg(c.pictures)), pdf});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_EQ(result.err, QString());
        const std::vector<Page> pages = Render(pdf, 10);
        ASSERT_EQ(int(pages.size()), c.pages);
        // The last sheet of faces holds the cards left over, from its first place on.
        const Page& last = pages[c.lastFacePage - 1];
        const Grid& g = c.grid;
        for (int slot = 0; slot < g.columns * g.rows; ++slot) {
            const QRgb centre = last.At(g.X(slot) + g.card / 2, g.Y(slot) + g.card / 2);
            EXPECT_EQ(IsWhite(centre), slot >= c.cardsOnIt) << "slot " << slot;
        }
        const int cards = c.pictures * (c.options.contains("--once") ? 1 : 2);
        const QString shownPages =
            c.pages == 1 ? QStringLiteral("1 Seite") : QStringLiteral("%1 Seiten").arg(c.pages);
        EXPECT_EQ(result.out, QStringLiteral("%1: %2 Karten auf %3 geschrieben.\n")
                                  .arg(pdf)
                                  .arg(cards)
                                  .arg(shownPages));
    }
}

TEST_F(PrintTest, AListsPicturesGoInAsItsOwnJpegBytesEachStoredOnce) {
    // Fine noise: a second JPEG coding on the way would give other bytes.
    WriteList(Path("bilder.lst"), {jpeg_fixtures::Noise(201, 147), Picture(2, 37, 91)});
    WriteList(Path("deck.lst"), {Picture(3, 640, 480)});
    const QString pdf = Path("treu.pdf");
    const Result result = Lst({"print", "--backs", Path("deck.lst"), Path("bilder.lst"), pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    std::vector<QByteArray> records = Records(Path("bilder.lst"));
    records.push_back(Records(Path("deck.lst")).front());
    // One stored image per picture, whichever cards show it, each a DCT stream at the record's
    // size: faces in pairs on the first page, the back four times on the second.
    const std::vector<StoredImage> images = StoredImages(pdf);
    ASSERT_EQ(images.size(), 8u);
    const QSize sizes[] = {{201, 147}, {37, 91}, {640, 480}};
    const int shown[] = {0, 0, 1, 1, 2, 2, 2, 2};
    QSet<int> objects;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(images[i].coding, "jpeg");
        EXPECT_EQ(QSize(images[i].width, images[i].height), sizes[shown[i]]);
        EXPECT_EQ(images[i].page, i < 4 ? 1 : 2);
        objects.insert(images[i].object);
    }
    EXPECT_EQ(objects.size(), 3);
    // Byte for byte the list's records.
    const std::vector<QString> files = ExtractImages(pdf);
    ASSERT_EQ(files.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(files[i].endsWith(".jpg")) << files[i].toStdString();
        EXPECT_EQ(Bytes(files[i]), records[shown[i]]);
    }
}

TEST_F(PrintTest, RecordsPdfReadersShowOtherwiseGoInAsTheirPixelsWithoutLoss) {
    // Arithmetic coding many PDF readers cannot decode, and CMYK they colour in their own way;
    // a grey record they show as the game does.
    const QImage photo = jpeg_fixtures::Gradient(64, 48);
    JpegEncodeOptions arithmetic;
    arithmetic.arithmetic = true;
    const std::vector<QByteArray> jpegs = {EncodeJpeg(photo, arithmetic),
                                           EncodeJpeg(photo, jpeg_fixtures::AdobeCmyk()),
                                           EncodeJpeg(photo, jpeg_fixtures::Greyscale())};
    const QString list = Write("anders.lst", ListBytes(3, jpegs));
    const QString pdf = Path("anders.pdf");
    const Result result = Lst({"print", "--once", list, pdf});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();

    const std::vector<StoredImage> images = StoredImages(pdf);
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].coding, "image");
    EXPECT_EQ(images[1].coding, "image");
    EXPECT_EQ(images[2].coding, "jpeg");
    EXPECT_EQ(images[2].colour, "gray");
    const std::vector<QString> files = ExtractImages(pdf);
    ASSERT_EQ(files.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // What the game shows: the record as decoded, pixel for pixel.
        const QImage stored = QImage(files[i]).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(stored, DecodeJpeg(jpegs[i].constData(), std::size_t(jpegs[i].size())));
    }
    EXPECT_EQ(Bytes(files[2]), jpegs[2]);
}

TEST_F(PrintTest, WrongCallsAndFailuresWriteNothing) {
    const QString list = Path("gut.lst");
    WriteList(list, Solids(3));
    WriteList(Path("deck.lst"), Solids(3));
    // Damaged at the 21st record, after a sheet of cards was drawn.
    std::vector<QByteArray> jpegs;
    for (const QImage& picture : Solids(20))
        jpegs.push_back(EncodeJpeg(picture));
    jpegs.push_back(QByteArray(40, 'x'));
    const QString damaged = Write("kaputt.lst", ListBytes(21, jpegs));
    const QString old = Write("alt.pdf", "%PDF-1.4 die alte Datei");
    const QString empty = Write("leer.lst", Int32(0));
    QDir().mkpath(Path("Ordner.pdf"));
    QDir().mkpath(Path("Leer"));
    const QString pdf = Path("neu.pdf");
    const QString help = "Hilfe: gemino-lst --help";
    const auto notWritten = [](const QString& target) {
        return "Die Datei " + target + " wurde nicht geschrieben.";
    };

    struct Case {
        QStringList arguments;
        int exitCode;
        QString message; // the first line after "gemino-lst: "
        QString lastLine;
    };
    const Case cases[] = {
        {{"print", "--size", "10", list, pdf},
         2,
         "--size braucht eine Kantenlänge von 25 bis 90 mm, nicht \"10\".",
         help},
        {{"print", "--size=90,5", list, pdf},
         2,
         "--size braucht eine Kantenlänge von 25 bis 90 mm, nicht \"90,5\".",
         help},
        {{"print", "--paper", "A3", list, pdf},
         2,
         "--paper kennt A4 und Letter, nicht \"A3\".",
         help},
        {{"print", "--size", "\x1b[2J5", list, pdf},
         2,
         "--size braucht eine Kantenlänge von 25 bis 90 mm, nicht \"\\x1B[2J5\".",
         help},
        {{"print", "--paper=A" + QString(QChar(0x202e)) + "4", list, pdf},
         2,
         "--paper kennt A4 und Letter, nicht \"A\\u202E4\".",
         help},
        {{"print", "--backs", "deck\x1b]0;x\x07.lst:0", list, pdf},
         2,
         "Die Nummer des Deckblatts in \"deck\\x1B]0;x\\x07.lst:0\" muss eine Zahl ab 1 sein.",
         help},
        {{"print", "--backs", Path("deck.lst:0"), list, pdf},
         2,
         "Die Nummer des Deckblatts in \"" + Path("deck.lst:0") + "\" muss eine Zahl ab 1 sein.",
         help},
        {{"print", "--backs", Path("rueck.png:2"), list, pdf},
         2,
         "Die Bilddatei " + Path("rueck.png") +
             " hat nur ein Bild; eine Nummer gibt es nur in einer Deckliste.",
         help},
        {{"print", "--nummern", list, pdf},
         2,
         "--nummern gilt nur mit --backs: Die Nummern stehen auf den Rückseiten.",
         help},
        {{"print", "--fill=ja", list, pdf}, 2, "--fill nimmt keinen Wert an.", help},
        {{"print", list, Path("deck.lst")},
         2,
         "Die Ausgabe " + Path("deck.lst") + " muss auf .pdf enden.",
         help},
        {{"print", list}, 2, "Falsche Anzahl von Angaben für \"print\".", help},
        {{"print", empty, pdf},
         1,
         "Die Liste " + empty + " enthält keine Bilder.",
         notWritten(pdf)},
        {{"print", Path("Leer"), pdf},
         1,
         "Im Ordner " + Path("Leer") + " sind keine Bilder.",
         notWritten(pdf)},
        {{"print", Path("fehlt.lst"), pdf},
         1,
         "Die Datei " + Path("fehlt.lst") + " konnte nicht gefunden werden!",
         notWritten(pdf)},
        {{"print", damaged, old},
         1,
         "Die Datei " + damaged + " ist beschädigt oder sie ist keine gültige Bilderliste!",
         notWritten(old)},
        {{"print", list, Path("gibtsnicht/neu.pdf")},
         1,
         "Die Datei " + Path("gibtsnicht/neu.pdf") + " kann nicht erstellt werden.",
         notWritten(Path("gibtsnicht/neu.pdf"))},
        {{"print", list, Path("Ordner.pdf")},
         1,
         "Die Datei " + Path("Ordner.pdf") + " kann nicht erstellt werden.",
         notWritten(Path("Ordner.pdf"))},
        {{"print", "--backs", Path("weg.lst"), list, pdf},
         1,
         "Die Datei " + Path("weg.lst") + " konnte nicht gefunden werden!",
         notWritten(pdf)},
        {{"print", "--backs", Path("deck.lst:4"), list, pdf},
         1,
         "Die Liste " + Path("deck.lst") + " hat kein Bild 4, sie hat 3 Bilder.",
         notWritten(pdf)},
        {{"print", "--backs", Path("weg.png"), list, pdf},
         1,
         "Die Datei " + Path("weg.png") + " kann nicht geöffnet werden.",
         notWritten(pdf)},
    };
    const QSet<QString> before = Entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Result result = Lst(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_TRUE(result.err.startsWith("gemino-lst: " + c.message + "\n"))
            << result.err.toStdString();
        EXPECT_TRUE(result.err.endsWith("gemino-lst: " + c.lastLine + "\n"))
            << result.err.toStdString();
        EXPECT_EQ(result.out, QString());
        EXPECT_EQ(Entries(), before);
        EXPECT_EQ(Bytes(old), "%PDF-1.4 die alte Datei");
        // What the user typed is shown escaped: no escape sequence or direction mark reaches
        // the terminal.
        EXPECT_FALSE(result.err.contains(QChar(0x1b))) << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(QChar(0x202e))) << result.err.toStdString();
    }
    // The damaged list says where it breaks, as info does.
    const Result broken = Lst({"print", damaged, old});
    EXPECT_TRUE(broken.err.contains("Bild 21 in " + damaged)) << broken.err.toStdString();
}

TEST_F(PrintTest, TheHelpShowsTheInputsAndOptionsOfPrint) {
    const Result usage = Lst({"--help"});
    EXPECT_EQ(usage.exitCode, 0);
    for (const char* line :
         {"  gemino-lst print [--size MM] [--paper A4|Letter] [--once] [--fill]\n"
          "                   [--backs DATEI|DECKLISTE[:N]] [--nummern]\n"
          "                   LISTE|DATEI|ORDNER... AUSGABE.pdf\n",
          "  --fill ", "  --nummern ", "  --backs DATEI|DECKLISTE[:N]\n", "300 dpi", "Qualität 92",
          "JPEG-Daten unverändert"}) {
        EXPECT_TRUE(usage.out.contains(QString::fromUtf8(line))) << line;
    }
}

} // namespace