// Runs the helper program once per picture under a time and memory limit and reads its PNG.
#include "metafile/MetafileClient.h"

#include "metafile/HelperOutput.h"
#include "metafile/MetafileSize.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"
#include "platform/ShownPath.h"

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
#include <optional>
#include <utility>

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

// The most PNG bytes a picture of that size can take: its rows as 3-byte pixels behind a filter
// byte, stored without compression, and room for zlib's blocks and the PNG's chunks.
qint64 LargestPng(QSize size) {
    const qint64 raw = (3 * qint64(size.width()) + 1) * size.height();
    return raw + raw / 16000 * 5 + 64 * 1024;
}

DrawnPicture DecodePng(const QString& path, QByteArray png, DrawSize size, QSize announced) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    if (!png.startsWith(signature))
        Fail(path, QStringLiteral("das Hilfsprogramm hat kein PNG-Bild geliefert"));
    QBuffer buffer(&png);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const QSize promised = reader.size();
    const QSize natural = ParsedNaturalSize(reader.text(QStringLiteral("NaturalSize")));
    if (!natural.isValid() || promised != DrawnSize(natural, size) || promised != announced)
        Fail(path, QStringLiteral("das Hilfsprogramm hat ein Bild unzulässiger Größe geliefert"));
    // A full-size picture (10000 × 10000 × 4 bytes) passes Qt's default limit of 128 MB. The limit
    // is one for the whole process: the same as the other picture readers set, so that neither
    // lowers it under the other's feet.
    QImageReader::setAllocationLimit(int(MaxDecodedBytes / (1024 * 1024)));
    QImage image = reader.read();
    if (image.isNull() || image.size() != promised)
        Fail(path, QStringLiteral("das PNG-Bild des Hilfsprogramms ist beschädigt"));
    // The PNG's bytes go before the picture is converted.
    buffer.close();
    png = {};
    image.convertTo(QImage::Format_RGB32);
    return {image, natural};
}

// The helper's run, read as it writes: first its announcement, then its PNG.
class HelperRun {
public:
    HelperRun(const QString& path, QProcess& process, int wallMilliseconds)
        : path_(path), process_(process), wallMilliseconds_(wallMilliseconds),
          deadline_(wallMilliseconds) {}
    // A helper still running when its picture is refused is ended here, not left to QProcess.
    ~HelperRun() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(-1);
        }
    }
    HelperRun(const HelperRun&) = delete;
    HelperRun& operator=(const HelperRun&) = delete;

    // The announcement line, or nothing when the helper ended or wrote something else.
    std::optional<HelperPng> Announcement() {
        while (!process_.canReadLine() && process_.bytesAvailable() < MaxHelperPngLine) {
            if (!WaitForOutput())
                return std::nullopt;
        }
        const QByteArray line = process_.readLine(MaxHelperPngLine + 1);
        wroteSomething_ = true;
        return ParsedHelperPngLine(line);
    }

    // Exactly bytes of PNG; the time limit starts again. Fewer is a damaged PNG.
    QByteArray Png(qint64 bytes) {
        deadline_ = QDeadlineTimer(wallMilliseconds_);
        QByteArray png(bytes, Qt::Uninitialized);
        qint64 have = 0;
        while (have < bytes && (process_.bytesAvailable() > 0 || WaitForOutput()))
            have += std::max<qint64>(process_.read(png.data() + have, bytes - have), 0);
        if (have < bytes)
            png.truncate(have);
        return png;
    }

    // Waits for the helper's end and fails as its end says: crashed, a reason of its own, or
    // the way it ended otherwise (nothing written, something else, more than announced).
    void Finish() {
        if (!process_.waitForFinished(Remaining()) && process_.state() != QProcess::NotRunning)
            TimedOut();
        if (process_.exitStatus() == QProcess::CrashExit)
            Fail(path_, QStringLiteral("das Hilfsprogramm ist abgestürzt"));
        if (process_.exitCode() != 0)
            Fail(path_, ReasonFromStderr(process_.readAllStandardError(), process_.exitCode()));
    }

    // After the helper's end: whether it wrote anything but its PNG.
    bool WroteMore() { return process_.bytesAvailable() > 0 || !process_.readAll().isEmpty(); }
    bool WroteSomething() const { return wroteSomething_; }

private:
    int Remaining() const { return int(std::max<qint64>(deadline_.remainingTime(), 1)); }

    // False when no more output can come; a helper past its time is killed.
    bool WaitForOutput() {
        for (;;) {
            if (process_.waitForReadyRead(Remaining()) || process_.bytesAvailable() > 0)
                return true;
            if (process_.state() == QProcess::NotRunning)
                return false;
            if (deadline_.hasExpired())
                TimedOut();
        }
    }

    [[noreturn]] void TimedOut() {
        process_.kill();
        process_.waitForFinished(-1);
        Fail(path_, QStringLiteral("das Hilfsprogramm hat nach %1 ms noch kein Bild geliefert")
                        .arg(wallMilliseconds_));
    }

    const QString& path_;
    QProcess& process_;
    const int wallMilliseconds_;
    QDeadlineTimer deadline_;
    bool wroteSomething_ = false;
};

} // namespace

void SetMetafileHelper(const QString& program, const QStringList& extraArguments) {
    const std::lock_guard lock(helperMutex);
    helperSetting = {program, extraArguments};
}

DrawnPicture RenderInHelper(const QString& path, DrawSize size, const MetafileLimits& limits,
                            const HelperPictureReserve& reserve) {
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
    process.start();
    if (!process.waitForStarted(-1))
        Fail(path, QStringLiteral("das Hilfsprogramm %1 lässt sich nicht starten")
                       .arg(ShownPath(helper.program)));
    HelperRun run(path, process, wallMilliseconds);
    const std::optional<HelperPng> announced = run.Announcement();
    if (!announced) {
        run.Finish();
        Fail(path, run.WroteSomething() || run.WroteMore()
                       ? QStringLiteral("das Hilfsprogramm hat kein PNG-Bild geliefert")
                       : QStringLiteral("das Hilfsprogramm hat kein Bild geliefert"));
    }
    const QSize drawn = announced->size;
    if (drawn.width() > kMaxMetafileSide || drawn.height() > kMaxMetafileSide ||
        announced->bytes > LargestPng(drawn))
        Fail(path, QStringLiteral("das Hilfsprogramm hat ein Bild unzulässiger Größe geliefert"));
    // The helper waits on its full pipe meanwhile.
    if (reserve)
        reserve(std::uint64_t(announced->bytes) +
                std::uint64_t(drawn.width()) * std::uint64_t(drawn.height()) * 4);
    QByteArray png = run.Png(announced->bytes);
    run.Finish();
    if (png.size() < announced->bytes || run.WroteMore())
        Fail(path, QStringLiteral("das PNG-Bild des Hilfsprogramms ist beschädigt"));
    return DecodePng(path, std::move(png), size, drawn);
}

QImage RenderMetafile(const QString& path, const MetafileLimits& limits) {
    return RenderInHelper(path, {}, limits).picture;
}
