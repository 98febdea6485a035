// Files from outside at their worst: for each damaged list, picture and settings file, what the
// user is told (or the value a setting falls back to), and that the program goes on.
#include "FakeDialogs.h"
#include "JpegFixtures.h"
#include "ListFixtures.h"
#include "PictureFiles.h"
#include "metafile/MetafileClient.h"
#include "piclist/PictureList.h"
#include "piclist/StartupLoaders.h"
#include "pictures/ListPicture.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"
#include "settings/Settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using jpeg_fixtures::Gradient;
using jpeg_fixtures::WithClaimedSize;
using list_fixtures::Int32;
using list_fixtures::Record;

// A progressive grey JPEG of 500 scans, 494 of them empty repeats, claiming 8192 x 8192.
QByteArray FiveHundredScans() {
    JpegEncodeOptions options;
    options.progressive = true;
    options.colours = JpegEncodeOptions::Colours::Greyscale;
    const QByteArray grey = EncodeJpeg(Gradient(16, 16), options); // 6 scans
    // FF DA opens a scan. Within compressed data an FF byte is followed by 00 or a restart marker,
    // so the last match is the header of the last scan and not a chance pair of data bytes.
    const qsizetype lastScan = grey.lastIndexOf(QByteArray("\xFF\xDA", 2));
    // The last two bytes are the end-of-image marker. It stays out of the repeated piece and is
    // put back once at the end, as a decoder would stop at the first one it meets.
    const qsizetype end = grey.size() - 2;
    // The 6 scans of the encoder and 494 copies of the last one make 500. The claimed size makes
    // each scan costly for a decoder, though the file itself stays small.
    return WithClaimedSize(grey.left(end) + grey.mid(lastScan, end - lastScan).repeated(494) +
                               grey.right(2),
                           8192, 8192);
}

// Encodes in memory, so that rows can cut real files at a chosen byte.
QByteArray Written(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(picture);
    return bytes;
}

// A list of a good picture and then `second`.
QByteArray ListWith(const QByteArray& second) {
    // The good picture comes first so that a row also shows what is kept: a list damaged in its
    // second record is expected to report "1 Bild(er)", not 0.
    return Int32(3) + Record(EncodeJpeg(Gradient(12, 8))) + second;
}

// Takes the progress calls that LoadFaceList needs a receiver for and drops them. Position stays 0
// whatever was set.
class NoStatus : public StartupStatus {
public:
    void SetStatus(const QString&) override {}
    int Position() const override { return 0; }
    void SetPosition(int) override {}
};

// What a part of the program shows for a file: its message boxes, then what it let through to
// the general error report ("Fehler: ..."), the pictures it kept, or a setting's value.
using Seen = std::function<QString(const QString& path)>;

// The dialogs and the list are made anew for each call, so no row sees the messages or pictures of
// another. The count is read after the catch, which is how pictures loaded before an exception
// still appear in the result.
Seen FaceListLoad() {
    return [](const QString& path) {
        FakeDialogs dialogs;
        NoStatus status;
        PictureList faces;
        QString reported;
        try {
            LoadFaceList(path, faces, 2, status, dialogs);
        } catch (const EGeminoError& error) {
            // EGeminoError is the one type caught. Another exception would leave the row loop and
            // fail the whole test, which is wanted, as the user would get no proper message for
            // it.
            reported = "Fehler: " + QString::fromUtf8(error.what());
        }
        QStringList seen = dialogs.Texts();
        if (!reported.isEmpty())
            seen << reported;
        // Count first, then the boxes in their order, then the error, joined by " | ". One damaged
        // record thus gives "1 Bild(er); Fehler: ...", and a load without any message ends after
        // "; ".
        return QStringLiteral("%1 Bild(er); ").arg(faces.Count()) + seen.join(" | ");
    };
}

// A file that loads gives its size, such as "Bild 300 x 200". No row expects that text, so a
// damaged picture accepted by mistake shows up as a mismatch.
Seen PictureAdd() {
    return [](const QString& path) {
        try {
            const QImage picture = MakeListPicture(path, PictureRules::Faces);
            return QStringLiteral("Bild %1 x %2").arg(picture.width()).arg(picture.height());
        } catch (const EGeminoError& error) {
            return QString::fromUtf8(error.what());
        }
    };
}

// The reader is given folders, not the file, so a row reaches it just through the folder its file
// lies in. Both folders need the closing slash.
Seen Setting(const std::function<QString(const SettingsReader&)>& value) {
    return [value](const QString& path) {
        const QString folder = QFileInfo(path).absolutePath() + '/';
        return value(SettingsReader(folder, folder + "Listen/"));
    };
}

QString Number(int value) {
    return QString::number(value);
}

QString YesNo(bool value) {
    return value ? QStringLiteral("ja") : QStringLiteral("nein");
}

// Leaves the folder out, so that a row can name the fallback file without knowing the temporary
// path.
QString FileName(const QString& path) {
    return QFileInfo(path).fileName();
}

// sparseTo comes last and has a default, so that rows without it can leave it out of their braces.
struct Row {
    const char* name;
    QString file;        // written into a fresh folder; "" for none
    QByteArray bytes;    // the file's content, or nothing to make it a folder of that name
    Seen seen;           // what the user is shown
    QString expected;    // "<>" stands for the file's path
    qint64 sparseTo = 0; // when set, the file is extended to this size without data
};

QByteArray Ini(const QByteArray& line) {
    return "[Einstellungen]\r\n" + line + "\r\n";
}

std::vector<Row> Rows() {
    const QByteArray good = EncodeJpeg(Gradient(12, 8));
    const QByteArray list = ListWith(Record(good));
    const QString damagedList =
        QStringLiteral("1 Bild(er); Die Datei <> ist beschädigt oder sie ist keine gültige "
                       "Bilderliste!");
    const QByteArray bmp = Written(Gradient(12, 8), "bmp");
    const QByteArray png = Written(Gradient(12, 8), "png");
    const QByteArray ico = Written(Gradient(16, 16), "ico");
    // 300 pixels of 3 bytes make rows of 900 bytes, which need no padding; 200 rows and 54 header
    // bytes give 180054. Cut to 500 bytes the header is whole and 446 bytes of the first row
    // remain, so the data "enden zu früh". The small BMP cut to 40 bytes breaks inside the header
    // and gets the other message.
    const QByteArray photoBmp = Written(Gradient(300, 200), "bmp"); // 180054 bytes
    const QByteArray rleBmp = Rle8Bmp(300, 200, Qt::red, Qt::blue);
    const QByteArray gif = SolidFramesGif(300, 200, {Qt::red});
    const QByteArray photo = EncodeJpeg(Gradient(300, 200));
    const QByteArray webp = Written(Gradient(300, 200), "webp");
    const QByteArray tiff = Written(Gradient(300, 200), "tiff");
    // Filled in two steps: arg puts in the format's name here, while "<>" stays until the test
    // knows the path.
    const QString endsEarly =
        QStringLiteral("Die Datei <> kann nicht geladen werden: Die %1-Daten enden zu früh.");
    const QString ini = QStringLiteral("Gemino.ini");
    // In the list rows a broken structure, such as a wrong record size or a missing end, gives a
    // message box, while a whole record with a bad picture raises an error that names "Bild 2".
    // The settings rows expect the fallback value and no message.
    return {
        {"truncated list", "Spiel.lst", list.left(list.size() - 30), FaceListLoad(), damagedList},
        {"negative record size", "Spiel.lst", ListWith(Int32(-20) + good), FaceListLoad(),
         damagedList},
        {"huge record size", "Spiel.lst", ListWith(Int32(0x7FFFFFFF) + good), FaceListLoad(),
         damagedList},
        {"record that is not a JPEG", "Spiel.lst", ListWith(Record("GIF89a")), FaceListLoad(),
         "1 Bild(er); Fehler: Bild 2 in <>: Die JPEG-Daten können nicht gelesen werden (keine "
         "JPEG-Daten)."},
        {"record claiming 60000 x 60000", "Spiel.lst",
         ListWith(Record(WithClaimedSize(good, 60000, 60000))), FaceListLoad(),
         "1 Bild(er); Fehler: Bild 2 in <>: Das JPEG-Bild ist mit 60000 × 60000 Pixeln zu "
         "groß."},
        {"record of 500 empty scans", "Spiel.lst", ListWith(Record(FiveHundredScans())),
         FaceListLoad(),
         "1 Bild(er); Fehler: Bild 2 in <>: Die JPEG-Daten können nicht gelesen werden (zu "
         "viele Scans für ein Bild von 8192 × 8192 Pixeln)."},
        // A folder in its place is no list file to be found.
        {"list file that cannot be read",
         "Spiel.lst",
         {},
         FaceListLoad(),
         "0 Bild(er); Die Datei <> konnte nicht gefunden werden!"},
        {"JPEG file claiming 60000 x 60000", "gross.jpeg", WithClaimedSize(good, 60000, 60000),
         PictureAdd(), "Das Bild <> ist mit 60000 × 60000 Pixeln zu groß."},
        {"JPEG file of 500 empty scans", "scans.jpeg", FiveHundredScans(), PictureAdd(),
         "Die Datei <> kann nicht geladen werden: Die JPEG-Daten können nicht gelesen werden "
         "(zu "
         "viele Scans für ein Bild von 8192 × 8192 Pixeln)."},
        {"damaged BMP", "bild.bmp", bmp.left(40), PictureAdd(),
         "Die Datei <> ist beschädigt oder kein BMP-Bild."},
        {"damaged ICO", "bild.ico", ico.left(30), PictureAdd(),
         "Die Datei <> ist beschädigt oder kein ICO-Bild."},
        {"damaged PNG", "bild.png", png.left(png.size() / 2), PictureAdd(),
         "Die Datei <> ist beschädigt oder kein PNG-Bild."},
        {"damaged EMF", "bild.emf", QByteArray("\x01\0\0\0\x6C\0\0\0", 8) + QByteArray(40, 'E'),
         PictureAdd(),
         "Die Metadatei <> kann nicht gelesen werden: die Datei hat keinen gültigen EMF-Kopf."},
        {"damaged WMF", "bild.wmf", QByteArray("\xD7\xCD\xC6\x9A\0\0", 6), PictureAdd(),
         "Die Metadatei <> kann nicht gelesen werden: die WMF-Datei endet zu früh."},
        {"BMP cut to 500 bytes", "bild.bmp", photoBmp.left(500), PictureAdd(),
         endsEarly.arg("BMP")},
        {"run-length BMP cut in half", "bild.bmp", rleBmp.left(rleBmp.size() / 2), PictureAdd(),
         endsEarly.arg("BMP")},
        {"GIF cut in half", "bild.gif", gif.left(gif.size() / 2), PictureAdd(),
         endsEarly.arg("GIF")},
        {"JPEG file cut to a third", "bild.jpg", photo.left(photo.size() / 3), PictureAdd(),
         endsEarly.arg("JPEG")},
        {"WebP cut in half", "bild.webp", webp.left(webp.size() / 2), PictureAdd(),
         "Die Datei <> ist beschädigt oder kein WEBP-Bild."},
        {"TIFF cut in half", "bild.tif", tiff.left(tiff.size() / 2), PictureAdd(),
         "Die Datei <> ist beschädigt oder kein TIFF-Bild."},
        {"sparse JPEG of 2 GiB", "bild.jpg", good, PictureAdd(),
         "Die Datei <> kann nicht geladen werden: Sie ist größer als 256 MiB.", qint64{2} << 30},
        {"picture file that is a folder",
         "bild.png",
         {},
         PictureAdd(),
         "Die Datei <> kann nicht geöffnet werden: Sie ist keine gewöhnliche Datei."},
        {"Deckblatt not a number", ini, Ini("Deckblatt=zwei"),
         Setting([](const SettingsReader& s) { return Number(s.DeckIndex()); }), "0"},
        {"Anzahl Karten out of range", ini, Ini("Anzahl Karten=-0x80000000"),
         Setting([](const SettingsReader& s) { return Number(s.CardCount()); }), "20"},
        {"Anzahl Karten not a card count", ini, Ini("Anzahl Karten=50"),
         Setting([](const SettingsReader& s) { return Number(s.CardCount()); }), "20"},
        {"Karten entfernen not a number", ini, Ini("Karten entfernen=ja"),
         Setting([](const SettingsReader& s) { return YesNo(s.RemovePairs()); }), "nein"},
        {"Anzahl Spieler half a number", ini, Ini("Anzahl Spieler=0x"),
         Setting([](const SettingsReader& s) { return Number(s.PlayerCount()); }), "1"},
        {"DeckAutoSave control characters", ini, Ini("DeckAutoSave=\x01\x02"),
         Setting([](const SettingsReader& s) { return YesNo(s.DeckAutoSave()); }), "ja"},
        {"Automischen too large", ini, Ini("Automischen=99999999999"),
         Setting([](const SettingsReader& s) { return YesNo(s.AutoShuffle()); }), "ja"},
        {"DeckFile without a name", ini, Ini("DeckFile=C:\\"),
         Setting([](const SettingsReader& s) { return FileName(s.DeckFile()); }), "DeckImg.lst"},
        {"SpielFile empty", ini, Ini("SpielFile="),
         Setting([](const SettingsReader& s) { return FileName(s.SpielFile()); }),
         "Buchstaben.lst"},
        {"whole file binary", ini, QByteArray("\x00\xFF[\xFE]\n=\x80\x81", 9),
         Setting([](const SettingsReader& s) {
             // The same eight fallbacks as in the single rows above, read in one go from a file
             // without a usable line.
             return QStringList{Number(s.DeckIndex()),   Number(s.CardCount()),
                                YesNo(s.RemovePairs()),  Number(s.PlayerCount()),
                                YesNo(s.DeckAutoSave()), YesNo(s.AutoShuffle()),
                                FileName(s.DeckFile()),  FileName(s.SpielFile())}
                 .join(' ');
         }),
         "0 20 nein 1 ja ja DeckImg.lst Buchstaben.lst"},
    };
}

TEST(BadInputTableTest, EachDamagedFileIsToldInGermanAndTheProgramGoesOn) {
    // Set before the loop, because the EMF and WMF rows run in it among the others.
    SetMetafileHelper(QStringLiteral(GEMINO_METAFILE_HELPER));
    for (const Row& row : Rows()) {
        SCOPED_TRACE(row.name);
        // A new folder for each row, since many rows share a name such as Spiel.lst or Gemino.ini
        // and must not find the file of an earlier one.
        QTemporaryDir dir;
        const QString path = dir.filePath(row.file);
        // Asks for null, not for empty: {} in a row gives a null array and so a folder, while
        // QByteArray("") would still be written as a file of 0 bytes.
        if (row.bytes.isNull()) {
            ASSERT_TRUE(QDir().mkpath(path)); // a folder cannot be read as a file
        } else {
            // Lives in this branch only, so its destructor has flushed and closed the file before
            // the row's function reads it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(row.bytes), row.bytes.size());
            if (row.sparseTo > 0) {
                // Grows the file behind its valid JPEG data, so nothing but the size is wrong with
                // it. The row's qint64{2} << 30 is 2147483648 bytes, eight times the 256 MiB of
                // the message; the shift needs 64 bits, as that number does not fit an int.
                ASSERT_TRUE(file.resize(row.sparseTo));
            }
        }
        QString expected = row.expected;
        expected.replace(QStringLiteral("<>"), QDir::toNativeSeparators(path));
        // EXPECT lets the remaining rows run after a mismatch, whereas a failed ASSERT while
        // preparing a file ends the test.
        EXPECT_EQ(row.seen(path), expected);
    }
}

} // namespace
