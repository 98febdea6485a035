// gemino-metafile: draws one EMF, WMF or SVG file and writes it as PNG to stdout (the game runs
// it).
#include "metafile/HelperOutput.h"
#include "metafile/MetafileRender.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

// Usage: gemino-metafile [--long-side N | --fit N]
//                        [--test-crash | --test-hang | --test-garbage | --test-slow MS] [--] FILE
// Draws the picture at its natural size, or as DrawSize's rules LongSide or Fit with side N.
// Success: the announcement of the PNG (HelperOutput.h), then the PNG on stdout, its text
// "NaturalSize" the natural size as "WIDTHxHEIGHT", exit code 0. Failure: one German line on
// stderr, exit code 1. The test switches stand in for a library that crashes, hangs, writes
// nonsense or takes MS milliseconds before it draws.

#if defined(__SANITIZE_ADDRESS__)
// libwmf leaks its bitmap per call, and this process ends right after one picture anyway. A fault
// found by the sanitizer ends in abort(), so the game sees a crash as without the sanitizer.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0:abort_on_error=1";
}
#endif

namespace {

enum class TestMode { None, Crash, Hang, Garbage };

struct Arguments {
    TestMode mode = TestMode::None;
    int slowMilliseconds = 0;
    DrawSize size;
    QString file;
};

// A side for --long-side or --fit: a whole number of pixels no picture may pass.
std::optional<int> Side(const char* text) {
    if (text == nullptr)
        return std::nullopt;
    bool ok = false;
    const int side = QString::fromLatin1(text).toInt(&ok);
    if (!ok || side < 1 || side > kMaxMetafileSide)
        return std::nullopt;
    return side;
}

std::optional<Arguments> ParseArguments(int argc, char** argv) {
    Arguments arguments;
    bool switchesEnded = false;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (!switchesEnded && argument == QLatin1String("--"))
            switchesEnded = true;
        else if (!switchesEnded && argument == QLatin1String("--test-crash"))
            arguments.mode = TestMode::Crash;
        else if (!switchesEnded && argument == QLatin1String("--test-hang"))
            arguments.mode = TestMode::Hang;
        else if (!switchesEnded && argument == QLatin1String("--test-garbage"))
            arguments.mode = TestMode::Garbage;
        else if (!switchesEnded && argument == QLatin1String("--test-slow")) {
            bool ok = false;
            arguments.slowMilliseconds =
                i + 1 < argc ? QString::fromLatin1(argv[++i]).toInt(&ok) : 0;
            if (!ok || arguments.slowMilliseconds < 0)
                return std::nullopt;
        } else if (!switchesEnded && (argument == QLatin1String("--long-side") ||
                                      argument == QLatin1String("--fit"))) {
            const std::optional<int> side = Side(i + 1 < argc ? argv[++i] : nullptr);
            if (!side)
                return std::nullopt;
            arguments.size = {argument == QLatin1String("--fit") ? DrawSize::Rule::Fit
                                                                 : DrawSize::Rule::LongSide,
                              *side};
        } else if (!switchesEnded && argument.startsWith(u'-'))
            return std::nullopt;
        else if (arguments.file.isEmpty())
            arguments.file = argument;
        else
            return std::nullopt;
    }
    if (arguments.file.isEmpty())
        return std::nullopt;
    return arguments;
}

int Fail(const QString& reason) {
    std::fprintf(stderr, "%s\n", reason.toUtf8().constData());
    return 1;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // The PNG gets the real stdout alone; anything a library prints goes to stderr instead.
    const int pngOut = ::dup(STDOUT_FILENO);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);

    const std::optional<Arguments> arguments = ParseArguments(argc, argv);
    if (!arguments)
        return Fail(QStringLiteral("Aufruf: gemino-metafile [--long-side N | --fit N] "
                                   "DATEI.emf|DATEI.wmf|DATEI.svg"));
    switch (arguments->mode) {
    case TestMode::Crash:
        std::abort();
    case TestMode::Hang:
        for (;;)
            ::pause();
    case TestMode::Garbage:
        return WriteAll(pngOut, QByteArrayLiteral("kein PNG, nur Text\n")) ? 0 : 1;
    case TestMode::None:
        break;
    }
    if (arguments->slowMilliseconds > 0)
        ::usleep(useconds_t(arguments->slowMilliseconds) * 1000);

    // Qt's fonts (for EMF and SVG text) need a QGuiApplication; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QByteArray png;
    QSize drawnSize; // known once drawn, for the message when memory runs out
    try {
        QFile file(arguments->file);
        if (!file.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("die Datei kann nicht geöffnet werden"));
        DrawnPicture drawn = RenderMetafileData(arguments->file, file.readAll(), arguments->size);
        // Moved, not shared: setText on a shared picture would copy all its pixels.
        QImage image = std::move(drawn.picture);
        drawnSize = image.size();
        image.setText(
            QStringLiteral("NaturalSize"),
            QStringLiteral("%1x%2").arg(drawn.natural.width()).arg(drawn.natural.height()));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Quality 80 is zlib's fastest level in Qt's PNG writer: the PNG only crosses a pipe.
        // Only memory can fail here: the PNG's buffer grows beside the drawn picture.
        if (!image.save(&buffer, "PNG", 80))
            return Fail(QString::fromStdString(TooLargeForMemory(drawnSize)));
    } catch (const MetafileRenderError& error) {
        return Fail(QString::fromUtf8(error.what()));
    } catch (const std::bad_alloc&) {
        return Fail(QString::fromStdString(TooLargeForMemory(drawnSize)));
    }
    const QByteArray announcement = HelperPngLine({png.size(), drawnSize});
    if (!WriteAll(pngOut, announcement) || !WriteAll(pngOut, png))
        return Fail(QStringLiteral("das Bild lässt sich nicht ausgeben"));
    return 0;
}
