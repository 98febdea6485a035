// gemino-lst print: its options, the list read on the pipeline and drawn as it comes, and the
// PDF written through a temporary file.
#include "GeminoLstPrint.h"

#include "CardPdf.h"
#include "GeminoLstConsole.h"
#include "GeminoLstFailure.h"
#include "GeminoLstReading.h"
#include "PictureErrors.h"
#include "RegularFile.h"
#include "SafeSave.h"
#include "ShownPath.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <limits>
#include <memory>

#include <cerrno>
#include <sys/stat.h>

namespace {

constexpr double SmallestCard = 25; // mm: smaller cards are hard to pick up
constexpr double LargestCard = 90;  // mm: two columns still fit on either paper

QString Counted(int count, const char* one, const char* many) {
    return count == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one))
                      : QStringLiteral("%1 %2").arg(count).arg(QLatin1String(many));
}

QString TakeSize(const QString& value, PrintOptions& options) {
    bool ok = false;
    // Millimetres as Germans write them ("63,5") or as the C locale does ("63.5").
    const double card = QLocale::c().toDouble(QString(value).replace(u',', u'.'), &ok);
    if (!ok || !(card >= SmallestCard && card <= LargestCard))
        return QStringLiteral("--size braucht eine Kantenlänge von %1 bis %2 mm, nicht \"%3\".")
            .arg(SmallestCard)
            .arg(LargestCard)
            .arg(ShownPath(value));
    options.card = card;
    return {};
}

QString TakePaper(const QString& value, PrintOptions& options) {
    if (value.compare(QLatin1String("A4"), Qt::CaseInsensitive) == 0)
        options.letter = false;
    else if (value.compare(QLatin1String("Letter"), Qt::CaseInsensitive) == 0)
        options.letter = true;
    else
        return QStringLiteral("--paper kennt A4 und Letter, nicht \"%1\".").arg(ShownPath(value));
    return {};
}

// DECKLISTE or DECKLISTE:N; a name that merely contains a colon stays whole.
QString TakeBacks(const QString& value, PrintOptions& options) {
    static const QRegularExpression numbered(QStringLiteral("^(.+):(\\d+)$"));
    const QRegularExpressionMatch match = numbered.match(value);
    options.backs = match.hasMatch() ? match.captured(1) : value;
    options.backNumber = 1;
    if (options.backs.isEmpty())
        return QStringLiteral("--backs braucht eine Deckliste.");
    if (match.hasMatch()) {
        bool ok = false;
        options.backNumber = match.captured(2).toInt(&ok);
        if (!ok || options.backNumber < 1)
            return QStringLiteral("Die Nummer des Deckblatts in \"%1\" muss eine Zahl ab 1 sein.")
                .arg(ShownPath(value));
    }
    return {};
}

// Picture number of the list: the records before it are read, not decoded.
QImage ReadPicture(const QString& path, int number) {
    if (!QFileInfo(path).isFile())
        throw LstFailure(NotFound(path));
    return Reading(path, [&] {
        PicListReader reader(path);
        const int count = ToolCount(reader);
        if (number > count)
            throw LstFailure(QStringLiteral("Die Liste %1 hat kein Bild %2, sie hat %3.")
                                 .arg(ShownPath(path))
                                 .arg(number)
                                 .arg(Counted(count, "Bild", "Bilder")));
        for (int skipped = 1; skipped < number; ++skipped)
            reader.ReadRecordBytes();
        return reader.DecodeRecord(reader.ReadRecordBytes(), number);
    });
}

// True for a regular file whose first bytes are a PDF's header.
bool IsPdf(const QString& path) {
    FileProblem problem = FileProblem::None;
    const std::unique_ptr<QFile> file =
        OpenRegularFile(path, std::numeric_limits<qint64>::max(), problem);
    return file && file->read(5) == "%PDF-";
}

// print replaces a PDF or nothing, so that a list, a device or any other file given in the
// output's place by mistake stays as it is. A link is followed only to a PDF, which is then
// replaced while the link stays. Gives the file to write; a folder, or a name in a folder that is
// not there, is left to the writing, which cannot create it.
QString PdfTarget(const QString& pdf) {
    const QString target = SaveTarget(pdf);
    const bool link = QFileInfo(pdf).isSymLink();
    const QString named =
        link ? QStringLiteral("%1 (ein Verweis auf %2)").arg(ShownPath(pdf), ShownPath(target))
             : ShownPath(pdf);
    struct stat status {};
    if (::lstat(QFile::encodeName(target).constData(), &status) != 0) {
        if (link && errno == ENOENT)
            throw LstFailure(QStringLiteral("Die Datei %1 ist ein Verweis auf %2, und dort ist "
                                            "keine Datei; sie wird nicht ersetzt.")
                                 .arg(ShownPath(pdf), ShownPath(target)));
        return target;
    }
    if (S_ISDIR(status.st_mode))
        return target;
    if (!S_ISREG(status.st_mode))
        throw LstFailure(QStringLiteral("Die Datei %1 gibt es schon, und sie ist keine "
                                        "gewöhnliche Datei; sie wird nicht ersetzt.")
                             .arg(named));
    if (!IsPdf(target))
        throw LstFailure(QStringLiteral("Die Datei %1 gibt es schon, und sie ist keine "
                                        "PDF-Datei; sie wird nicht ersetzt.")
                             .arg(named));
    return target;
}

[[noreturn]] void ThrowCannotWrite(const QString& path, const char* how) {
    throw EFCreateError(QStringLiteral("Die Datei %1 kann nicht %2 werden.")
                            .arg(ShownPath(path), QLatin1String(how))
                            .toStdString());
}

} // namespace

bool IsPrintOption(const QString& argument) {
    const QString name = argument.section(u'=', 0, 0);
    return name == QLatin1String("--size") || name == QLatin1String("--paper") ||
           name == QLatin1String("--once") || name == QLatin1String("--backs");
}

QString TakePrintOption(const QStringList& arguments, qsizetype& i, PrintOptions& options) {
    const QString& argument = arguments[i];
    const qsizetype equals = argument.indexOf(u'=');
    const QString name = equals < 0 ? argument : argument.left(equals);
    if (name == QLatin1String("--once")) {
        if (equals >= 0)
            return QStringLiteral("--once nimmt keinen Wert an.");
        options.once = true;
        return {};
    }
    QString value;
    if (equals >= 0)
        value = argument.mid(equals + 1);
    else if (i + 1 < arguments.size())
        value = arguments[++i];
    else
        return QStringLiteral("%1 braucht einen Wert.").arg(name);
    if (name == QLatin1String("--size"))
        return TakeSize(value, options);
    if (name == QLatin1String("--paper"))
        return TakePaper(value, options);
    return TakeBacks(value, options);
}

int RunPrint(const LstRequest& request, const PrintOptions& options) {
    const QString& list = request.list;
    const QString pdf = request.inputs.value(0);
    // A list named by mistake in the output's place would be replaced by the PDF.
    if (!pdf.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        Complain(QStringLiteral("Die Ausgabe %1 muss auf .pdf enden.").arg(ShownPath(pdf)));
        Complain(QStringLiteral("Hilfe: gemino-lst --help"));
        return ExitUsage;
    }
    ProgressBar bar;
    try {
        if (!QFileInfo(list).isFile())
            throw LstFailure(NotFound(list));
        const QString target = PdfTarget(pdf);
        const QImage back =
            options.backs.isEmpty() ? QImage() : ReadPicture(options.backs, options.backNumber);
        PicListReader reader = Reading(list, [&] { return PicListReader(list); });
        const int count = Reading(list, [&] { return ToolCount(reader); });
        if (count == 0)
            throw LstFailure(
                QStringLiteral("Die Liste %1 enthält keine Bilder.").arg(ShownPath(list)));

        // Until commit() the PDF is a temporary file beside the target, dropped on any failure.
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly))
            ThrowCannotWrite(pdf, "erstellt");
        const QPageSize paper(options.letter ? QPageSize::Letter : QPageSize::A4);
        CardPdf cards(file, paper, options.card, back, QFileInfo(list).completeBaseName());
        // Each picture is drawn as it is decoded, so only a few are held at a time.
        bar.Start(QStringLiteral("Karten"), count);
        Reading(list, [&] {
            ReadList(reader, ToolReading(request.jobs, bar, [&](int, QImage picture, QByteArray) {
                         cards.Add(picture);
                         if (!options.once)
                             cards.Add(picture);
                     }));
        });
        bar.Finish();
        // As for lists: commit() would rename even when writing out the buffer failed, and
        // QPdfWriter reports no write that fell short.
        if (!cards.Finish() || !CommitSave(file, cards.Bytes()))
            ThrowCannotWrite(pdf, "geschrieben");
        Say(QStringLiteral("%1: %2 auf %3 geschrieben.")
                .arg(ShownPath(pdf), Counted(cards.Cards(), "Karte", "Karten"),
                     Counted(cards.Pages(), "Seite", "Seiten")));
        return ExitSuccess;
    } catch (const std::exception& error) {
        bar.Finish();
        Complain(QString::fromUtf8(error.what()));
        Complain(QStringLiteral("Die Datei %1 wurde nicht geschrieben.").arg(ShownPath(pdf)));
        return ExitFailure;
    }
}
