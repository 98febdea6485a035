// Runs the helper program once per picture under a time and memory limit and reads its PNG.
#include "MetafileClient.h"

#include "Errors.h"
#include "JpegCodec.h"
#include "MetafileSize.h"
#include "ShownPath.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>

#include <sys/resource.h>

#include <algorithm>
#include <mutex>

// An AddressSanitizer build reserves terabytes of address space at start, so an address-space
// limit would stop the helper (built with the same options) before it does anything.
#if defined(__SANITIZE_ADDRESS__)
#define GEMINO_HELPER_HAS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GEMINO_HELPER_HAS_ASAN 1
#endif
#endif

namespace {

struct Helper {
    QString program;
    QStringList arguments;
};

// SetMetafileHelper may run on one thread while pictures are decoded on others; the default path
// is made under the same lock, as applicationDirPath() caches without one.
std::mutex helperMutex;
Helper helperSetting;

Helper CurrentHelper() {
    const std::lock_guard lock(helperMutex);
    Helper helper = helperSetting;
    if (helper.program.isEmpty())
        helper.program =
            QCoreApplication::applicationDirPath() + QStringLiteral("/gemino-metafile");
    return helper;
}

[[noreturn]] void Fail(const QString& path, const QString& reason) {
    const QString text = QFileInfo(path).suffix().compare(u"svg", Qt::CaseInsensitive) == 0
                             ? QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2.")
                             : QStringLiteral("Die Metadatei %1 kann nicht gelesen werden: %2.");
    throw EInvalidGraphic(text.arg(ShownPath(path), reason).toStdString());
}

QStringList SizeArguments(DrawSize size) {
    switch (size.rule) {
    case DrawSize::Rule::Natural:
        break;
    case DrawSize::Rule::LongSide:
        return {QStringLiteral("--long-side"), QString::number(size.side)};
    case DrawSize::Rule::Fit:
        return {QStringLiteral("--fit"), QString::number(size.side)};
    }
    return {};
}

// "WIDTHxHEIGHT" within the sizes a picture may have, else an invalid size.
QSize ParsedNaturalSize(const QString& text) {
    const QStringList sides = text.split(u'x');
    if (sides.size() != 2)
        return {};
    bool widthOk = false;
    bool heightOk = false;
    const QSize size(sides[0].toInt(&widthOk), sides[1].toInt(&heightOk));
    if (!widthOk || !heightOk || size.isEmpty() || size.width() > kMaxMetafileSide ||
        size.height() > kMaxMetafileSide)
        return {};
    return size;
}

// The helper's own German reason is the last line it wrote to stderr.
QString ReasonFromStderr(const QByteArray& stderrBytes, int exitCode) {
    const QStringList lines = QString::fromUtf8(stderrBytes).split(u'\n', Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        QString reason = line->trimmed();
        if (reason.isEmpty())
            continue;
        while (reason.endsWith(u'.'))
            reason.chop(1);
        return reason.left(300);
    }
    return QStringLiteral("das Hilfsprogramm endete mit dem Code %1").arg(exitCode);
}

void LimitChild(rlim_t addressSpace) {
    // Runs between fork and exec: plain system calls only.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#ifndef GEMINO_HELPER_HAS_ASAN
    const rlimit space{addressSpace, addressSpace};
    setrlimit(RLIMIT_AS, &space);
#else
    (void)addressSpace;
#endif
}

DrawnPicture DecodePng(const QString& path, QByteArray png, DrawSize size) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (png.isEmpty())
        Fail(path, QStringLiteral("das Hilfsprogramm hat kein Bild geliefert"));
    if (!png.startsWith(signature))
        Fail(path, QStringLiteral("das Hilfsprogramm hat kein PNG-Bild geliefert"));
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QSize promised = reader.size();
    const QSize natural = ParsedNaturalSize(reader.text(QStringLiteral("NaturalSize")));
    if (!natural.isValid() || promised != DrawnSize(natural, size))
        Fail(path, QStringLiteral("das Hilfsprogramm hat ein Bild unzulässiger Größe geliefert"));
    // A full-size picture (10000 × 10000 × 4 bytes) passes Qt's default limit of 128 MB. The limit
    // is one for the whole process: the same as the other picture readers set, so that neither
    // lowers it under the other's feet.
    QImageReader::setAllocationLimit(int(MaxDecodedBytes / (1024 * 1024)));
    QImage image = reader.read();
    if (image.isNull() || image.size() != promised)
        Fail(path, QStringLiteral("das PNG-Bild des Hilfsprogramms ist beschädigt"));
    return {image.convertToFormat(QImage::Format_RGB32), natural};
}

} // namespace

void SetMetafileHelper(const QString& program, const QStringList& extraArguments) {
    const std::lock_guard lock(helperMutex);
    helperSetting = {program, extraArguments};
}

DrawnPicture RenderInHelper(const QString& path, DrawSize size, const MetafileLimits& limits) {
    const Helper helper = CurrentHelper();
    const QFileInfo programInfo(helper.program);
    if (!programInfo.isFile() || !programInfo.isExecutable())
        Fail(path, QStringLiteral("das Hilfsprogramm %1 fehlt").arg(ShownPath(helper.program)));

    QProcess process;
    process.setProgram(helper.program);
    // "--" keeps a file name that starts with "-" from being read as a switch.
    process.setArguments(helper.arguments + SizeArguments(size) +
                         QStringList{QStringLiteral("--"), path});
    process.setStandardInputFile(QProcess::nullDevice());
    const rlim_t addressSpace =
        limits.addressSpaceBytes > 0 ? rlim_t(limits.addressSpaceBytes) : RLIM_INFINITY;
    process.setChildProcessModifier([addressSpace] { LimitChild(addressSpace); });

    const int wallMilliseconds = std::max(limits.wallMilliseconds, 1);
    const QDeadlineTimer deadline(wallMilliseconds);
    process.start();
    if (!process.waitForStarted(-1))
        Fail(path, QStringLiteral("das Hilfsprogramm %1 lässt sich nicht starten")
                       .arg(ShownPath(helper.program)));
    if (!process.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 1))) &&
        process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
        Fail(path, QStringLiteral("das Hilfsprogramm hat nach %1 ms noch kein Bild geliefert")
                       .arg(wallMilliseconds));
    }
    if (process.exitStatus() == QProcess::CrashExit)
        Fail(path, QStringLiteral("das Hilfsprogramm ist abgestürzt"));
    if (process.exitCode() != 0)
        Fail(path, ReasonFromStderr(process.readAllStandardError(), process.exitCode()));
    return DecodePng(path, process.readAllStandardOutput(), size);
}

QImage RenderMetafile(const QString& path, const MetafileLimits& limits) {
    return RenderInHelper(path, {}, limits).picture;
}
