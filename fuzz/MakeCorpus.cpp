// Writes the fuzz seed corpora with the program's own writers (list files, JPEG encoder, settings,
// Qt's image writers, the metafile test writers) and the inputs of the faults found before
// fuzzing, into corpus/<target>/ and regressions/<target>/ below the folder given.
#include "MetafileFixtures.h"
#include "piclist/PicListFile.h"
#include "piclist/PictureList.h"
#include "piclist/StartupLoaders.h"
#include "platform/IniFile.h"
#include "platform/JpegCodec.h"
#include "settings/Settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>

namespace {

QString root;

void Put(const QString& name, const QByteArray& bytes) {
    const QString path = root + '/' + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

QImage Gradient(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 96));
    return picture;
}

QByteArray Int32(qint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray Record(const QByteArray& jpeg) {
    return Int32(qint32(jpeg.size())) + jpeg;
}

JpegEncodeOptions Options(bool progressive, JpegEncodeOptions::Colours colours) {
    JpegEncodeOptions options;
    options.progressive = progressive;
    options.colours = colours;
    return options;
}

// The same JPEG data, but its frame header claims another size.
QByteArray WithClaimedSize(QByteArray jpeg, int width, int height) {
    for (qsizetype at = 2; at + 9 < jpeg.size(); ++at) {
        const auto marker = uchar(jpeg[at + 1]);
        if (uchar(jpeg[at]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[at + 5] = char(height >> 8);
            jpeg[at + 6] = char(height & 0xFF);
            jpeg[at + 7] = char(width >> 8);
            jpeg[at + 8] = char(width & 0xFF);
            return jpeg;
        }
    }
    return jpeg;
}

// A progressive JPEG with its last scan repeated `times` more times.
QByteArray WithRepeatedLastScan(const QByteArray& progressive, int times) {
    const qsizetype lastScan = progressive.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = progressive.size() - 2; // EOI
    return progressive.left(end) + progressive.mid(lastScan, end - lastScan).repeated(times) +
           progressive.right(2);
}

// An APP1 segment with one EXIF directory holding the orientation, put after SOI.
QByteArray WithExifOrientation(const QByteArray& jpeg, int orientation) {
    QByteArray body("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24);
    body += char(orientation);
    body += QByteArray(7, '\0');
    const int length = int(body.size()) + 2;
    const QByteArray segment = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF);
    return jpeg.left(2) + segment + body + jpeg.mid(2);
}

QByteArray Written(const QImage& picture, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture)) {
        std::fprintf(stderr, "no %s writer: %s\n", format, qPrintable(writer.errorString()));
        std::exit(1);
    }
    return bytes;
}

// A 16 x 16 icon of 32-bit pixels, written by hand: Qt's writer leaves padding bytes of the mask
// unset, which would change the file from run to run.
QByteArray TinyIco(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32).scaled(16, 16);
    QByteArray ico;
    const auto put = [&ico](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            ico += char((value >> (8 * i)) & 0xFF);
    };
    const quint32 imageSize = 40 + 16 * 16 * 4 + 16 * 4;
    put(0, 2), put(1, 2), put(1, 2);                           // icon file, one image
    put(16, 1), put(16, 1), put(0, 1), put(0, 1), put(1, 2);   // 16 x 16, planes
    put(32, 2), put(imageSize, 4), put(6 + 16, 4);             // 32 bits, size, offset
    put(40, 4), put(16, 4), put(32, 4), put(1, 2), put(32, 2); // header: height twice
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    for (int y = 15; y >= 0; --y) // bottom-up rows
        for (int x = 0; x < 16; ++x)
            put(argb.pixel(x, y), 4);
    ico += QByteArray(16 * 4, '\0'); // the AND mask: every pixel shown
    return ico;
}

// A GIF of two 4 x 2 frames of 2 colours, every pixel a literal with a clear code after each
// second one, so that the code width stays 3 bits.
QByteArray TinyGif() {
    QByteArray gif("GIF89a\x04\x00\x02\x00\x80\x00\x00\xFF\x00\x00\x00\x00\xFF", 19);
    for (int frame = 0; frame < 2; ++frame) {
        gif += QByteArray("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
        gif += QByteArray("\x2C\x00\x00\x00\x00\x04\x00\x02\x00\x00\x02", 11);
        // 8 literals of colour `frame` with clears: codes of 3 bits, LSB first.
        QByteArray codes;
        quint32 bits = 0;
        int count = 0;
        const auto putCode = [&](int code) {
            bits |= quint32(code) << count;
            count += 3;
            while (count >= 8) {
                codes += char(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        };
        for (int pixel = 0; pixel < 8; ++pixel) {
            if (pixel % 2 == 0)
                putCode(4); // clear
            putCode(frame);
        }
        putCode(5); // end of information
        if (count > 0)
            codes += char(bits & 0xFF);
        gif += char(codes.size()) + codes + '\0';
    }
    return gif + ';';
}

void ListFiles() {
    QTemporaryDir scratch;
    const auto written = [&scratch](const PictureList& list) {
        const QString path = scratch.filePath("list.lst");
        WritePictureList(path, list);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    PictureList one;
    one.Append(Gradient(8, 8));
    PictureList two;
    two.Append(Gradient(12, 8));
    two.Append(Gradient(6, 10));
    Put("corpus/piclist/empty.lst", written(PictureList()));
    Put("corpus/piclist/one.lst", written(one));
    const QByteArray twoRecords = written(two);
    Put("corpus/piclist/two.lst", twoRecords);
    Put("corpus/piclist/cut.lst", twoRecords.left(twoRecords.size() - 40));
    const QImage small = Gradient(16, 12);
    using Colours = JpegEncodeOptions::Colours;
    Put("corpus/piclist/kinds.lst",
        Int32(3) + Record(EncodeJpeg(small, Options(true, Colours::Rgb))) +
            Record(EncodeJpeg(small, Options(false, Colours::Greyscale))) +
            Record(EncodeJpeg(small, Options(false, Colours::AdobeCmyk))));
    Put("corpus/piclist/over-the-face-limit.lst", Int32(MaxFacePictures + 1) + twoRecords.mid(4));
    JpegEncodeOptions arithmetic = Options(false, Colours::Rgb);
    arithmetic.arithmetic = true;
    Put("corpus/piclist/arithmetic.lst", Int32(1) + Record(EncodeJpeg(small, arithmetic)));

    // Eight 16 x 16 pictures whose headers claim 8192 x 8192: 2 GiB decoded without the
    // list's budget.
    const QByteArray huge = WithClaimedSize(EncodeJpeg(Gradient(16, 16)), 8192, 8192);
    QByteArray eight = Int32(8);
    for (int i = 0; i < 8; ++i)
        eight += Record(huge);
    Put("regressions/piclist/known-eight-huge-headers.lst", eight);
}

void Jpegs() {
    using Colours = JpegEncodeOptions::Colours;
    const QImage picture = Gradient(17, 9);
    Put("corpus/jpeg/baseline.jpg", EncodeJpeg(picture));
    Put("corpus/jpeg/progressive.jpg", EncodeJpeg(picture, Options(true, Colours::Rgb)));
    Put("corpus/jpeg/grey.jpg", EncodeJpeg(Gradient(8, 8), Options(false, Colours::Greyscale)));
    Put("corpus/jpeg/grey-progressive.jpg",
        EncodeJpeg(Gradient(16, 16), Options(true, Colours::Greyscale)));
    Put("corpus/jpeg/cmyk.jpg", EncodeJpeg(Gradient(8, 8), Options(false, Colours::AdobeCmyk)));
    Put("corpus/jpeg/exif-6.jpg", WithExifOrientation(EncodeJpeg(Gradient(12, 8)), 6));
    JpegEncodeOptions arithmetic = Options(false, Colours::Rgb);
    arithmetic.arithmetic = true;
    Put("corpus/jpeg/arithmetic.jpg", EncodeJpeg(picture, arithmetic));
    arithmetic.progressive = true;
    arithmetic.fullChroma = true;
    Put("corpus/jpeg/arithmetic-progressive-444.jpg", EncodeJpeg(picture, arithmetic));

    // 500 empty scans over 8192 x 8192 grey pixels: 12 seconds of decoding without a budget.
    const QByteArray grey = EncodeJpeg(Gradient(16, 16), Options(true, Colours::Greyscale));
    Put("regressions/jpeg/known-500-empty-scans.jpg",
        WithClaimedSize(WithRepeatedLastScan(grey, 500 - 6), 8192, 8192));
}

void Settings() {
    IniFile defaults{QString(), QByteArray()};
    SettingsValues values;
    values.listDir = "Listen/";
    values.deckFile = "Listen/DeckImg.lst";
    values.spielFile = "Listen/Buchstaben.lst";
    StoreSettings(defaults, values);
    Put("corpus/settings/saved.ini", defaults.Bytes());
    Put("corpus/settings/forms.ini", "; Notiz\n[Fenster]\nLinks=5\n\n[einstellungen]\n"
                                     "Deckblatt=0x3\nAnzahl Karten = 60\nKarten entfernen=-7\n"
                                     "Anzahl Spieler=zwei\nDeckAutoSave=\nAutomischen=0X0\n"
                                     "DeckFile=C:\\Spiele\\Meine.lst\n"
                                     "SpielFile=../../etc/Tiere.lst\n[Sonst]\nA=1\n");
    Put("corpus/settings/latin1.ini", "[Einstellungen]\r\nSpielFile=Gr\xf6\xdf"
                                      "e.lst\r\nAnzahl Karten=80\r\n");
    Put("regressions/settings/known-int-min.ini", "[Einstellungen]\r\nDeckblatt=-0x80000000\r\n");
}

// The list picture target's inputs: a byte choosing the extension, then the file.
void ListPictures() {
    const QImage picture = Gradient(12, 8);
    QImage alpha = picture.convertToFormat(QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(10, 20, 30, 40));
    Put("corpus/listpicture/bmp-24.bin", '\0' + Written(picture, "bmp"));
    Put("corpus/listpicture/bmp-8.bin",
        '\0' + Written(picture.convertToFormat(QImage::Format_Indexed8), "bmp"));
    Put("corpus/listpicture/ico.bin", '\1' + TinyIco(alpha));
    Put("corpus/listpicture/png.bin", '\2' + Written(alpha, "png"));
    Put("corpus/listpicture/gif.bin", '\3' + TinyGif());
    Put("corpus/listpicture/webp.bin", '\4' + Written(picture, "webp"));
    Put("corpus/listpicture/tif.bin", '\5' + Written(picture, "tiff"));
    Put("corpus/listpicture/svg.bin",
        '\6' + QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='30' height='20'>"
                          "<rect x='2' y='2' width='20' height='10' fill='#c03020'/>"
                          "<text x='3' y='18' font-size='8'>Gemino</text></svg>"));
    Put("corpus/listpicture/jpg-half.bin", '\7' + EncodeJpeg(Gradient(40, 30)));
    Put("corpus/listpicture/jpeg-exif.bin",
        '\x08' + WithExifOrientation(EncodeJpeg(Gradient(24, 18)), 6));
}

// An SVG of `body` over a 30 x 20 picture.
QByteArray Svg(const QByteArray& body, const QByteArray& before = {}) {
    return before +
           "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
           "width='30' height='20'>" +
           body + "</svg>";
}

// The metafile target's inputs: a byte choosing ".emf", ".wmf", no extension or ".svg", then the
// file.
void Metafiles() {
    const QRect filled(4, 3, 20, 10);
    Put("corpus/metafile/emf.bin", '\0' + MakeEmf(QSize(40, 30), filled, QColor(200, 40, 30)));
    Put("corpus/metafile/wmf-placeable.bin",
        '\1' + MakeWmf(QSize(40, 30), filled, QColor(30, 140, 60), true));
    Put("corpus/metafile/wmf-plain.bin",
        '\1' + MakeWmf(QSize(32, 24), filled, QColor(30, 60, 200), false));
    Put("corpus/metafile/emf-by-content.bin",
        '\2' + MakeEmf(QSize(24, 40), filled, QColor(90, 90, 20)));
    // Drawn, the helper once copied its 400 MB picture to tag it and said the PNG could not be
    // written.
    Put("regressions/metafile-helper/emf-10000-square.bin",
        '\0' + MakeEmf(QSize(10000, 10000), QRect(1000, 1000, 8000, 8000), QColor(200, 40, 30)));
    const QByteArray dot = Written(Gradient(2, 2), "png").toBase64();
    Put("corpus/metafile/svg.bin",
        '\3' + Svg("<rect x='2' y='2' width='20' height='10' fill='#c03020'/>"
                   "<text x='3' y='18' font-size='8'>Gemino</text>"
                   "<image x='22' y='2' width='6' height='6' xlink:href='data:image/png;base64," +
                   dot + "'/>"));

    // Each way an SVG names another file: without the sanitizer, Qt's SVG renderer would open
    // them (a FIFO there blocks for good). The paths lead nowhere, so a replay reads nothing.
    Put("regressions/metafile/known-svg-outside-references.bin",
        '\3' + Svg("<image width='9' height='9' xlink:href='/gemino-nirgends/bild.png'/>"
                   "<image width='9' height='9' href='/gemino-nirgends/bild.png'/>"
                   "<s:image xmlns:s='http://www.w3.org/2000/svg' width='9' height='9' "
                   "xlink:href='/gemino-nirgends/bild.png'><g/></s:image>"
                   "<image width='9' height='9' xlink:href='&pfad;'/><rect width='5' height='5'/>",
                   "<?xml version='1.0'?>\n<?xml-stylesheet type='text/css' "
                   "href='/gemino-nirgends/stil.css'?>\n"
                   "<!DOCTYPE svg [<!ENTITY pfad '/gemino-nirgends/bild.png'>]>\n"));
    // Nested entities that would expand to a thousand million characters.
    QByteArray laughs = "<!DOCTYPE svg [<!ENTITY l0 'haha'>";
    for (int level = 1; level <= 9; ++level)
        laughs += QStringLiteral("<!ENTITY l%1 '%2'>")
                      .arg(level)
                      .arg(QStringLiteral("&l%1;").arg(level - 1).repeated(10))
                      .toLatin1();
    Put("regressions/metafile/known-svg-entity-expansion.bin",
        '\3' + Svg("<text x='1' y='9'>&l9;</text>", laughs + "]>\n"));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_corpus FUZZ-FOLDER\n");
        return 1;
    }
    root = QString::fromLocal8Bit(argv[1]);
    ListFiles();
    Jpegs();
    Settings();
    ListPictures();
    Metafiles();
    return 0;
}
