// gemino-lst print: its options, a list read or picture files decoded on the pipeline and drawn
// as they come, and the PDF written through a temporary file.
#include "GeminoLstPrint.h"

#include "CardPdf.h"
#include "CardPictures.h"
#include "GeminoLstConsole.h"
#include "GeminoLstFailure.h"
#include "GeminoLstReading.h"
#include "PdfTarget.h"
#include "pictures/PictureErrors.h"
#include "pictures/PictureFolder.h"
#include "platform/SafeSave.h"
#include "platform/ShownPath.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <functional>
#include <optional>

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

// DATEI, DECKLISTE or DECKLISTE:N; a name that merely contains a colon stays whole.
QString TakeBacks(const QString& value, PrintOptions& options) {
    static const QRegularExpression numbered(QStringLiteral("^(.+):(\\d+)$"));
    const QRegularExpressionMatch match = numbered.match(value);
    options.backs = match.hasMatch() ? match.captured(1) : value;
    options.backNumber = 1;
    if (options.backs.isEmpty())
        return QStringLiteral("--backs braucht eine Deckliste oder eine Bilddatei.");
    if (match.hasMatch()) {
        if (IsBackPictureFile(options.backs))
            return QStringLiteral("Die Bilddatei %1 hat nur ein Bild; eine Nummer gibt es nur "
                                  "in einer Deckliste.")
                .arg(ShownPath(options.backs));
        bool ok = false;
        options.backNumber = match.captured(2).toInt(&ok);
        if (!ok || options.backNumber < 1)
            return QStringLiteral("Die Nummer des Deckblatts in \"%1\" muss eine Zahl ab 1 sein.")
                .arg(ShownPath(value));
    }
    return {};
}

// The options that take no value, and where each goes.
bool* Flag(const QString& name, PrintOptions& options) {
    if (name == QLatin1String("--once"))
        return &options.once;
    if (name == QLatin1String("--fill"))
        return &options.fill;
    if (name == QLatin1String("--nummern"))
        return &options.numbers;
    return nullptr;
}

// A single input that is neither a folder nor a picture file is a list, whatever its name ends
// in, as print took it before it took pictures.
bool IsListInput(const QStringList& sources) {
    return sources.size() == 1 && !QFileInfo(sources.front()).isDir() &&
           !HasListPictureExtension(sources.front());
}

// What the footer of every sheet names: the list, or the pictures' inputs.
QString NameOfInputs(const QStringList& sources) {
    const auto name = [](const QString& path) {
        const QFileInfo info(path);
        return ShownPath(info.isDir() ? QDir(path).dirName() : info.fileName());
    };
    if (sources.size() == 1)
        return name(sources.front());
    return QStringLiteral("%1 und %2 weitere").arg(name(sources.front())).arg(sources.size() - 1);
}

[[noreturn]] void ThrowCannotWrite(const QString& path, const char* how) {
    throw EFCreateError(QStringLiteral("Die Datei %1 kann nicht %2 werden.")
                            .arg(ShownPath(path), QLatin1String(how))
                            .toStdString());
}

// Draws the cards that feed hands to the PDF, and replaces the target by the PDF only when all
// of it was written; says what was written.
void WriteCards(const QString& pdf, const QString& target, const CardLayout& layout,
                const CardPicture& back, const std::function<void(CardPdf&)>& feed) {
    // Until commit() the PDF is a temporary file beside the target, dropped on any failure.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        ThrowCannotWrite(pdf, "erstellt");
    CardPdf cards(file, layout, back);
    feed(cards);
    // As for lists: commit() would rename even when writing out the buffer failed.
    if (!cards.Finish() || !CommitSave(file, cards.Bytes()))
        ThrowCannotWrite(pdf, "geschrieben");
    Say(QStringLiteral("%1: %2 auf %3 geschrieben.")
            .arg(ShownPath(pdf), Counted(cards.Cards(), "Karte", "Karten"),
                 Counted(cards.Pages(), "Seite", "Seiten")));
}

// A usage error of print found after the command line was read.
int Usage(const QString& text) {
    Complain(text);
    Complain(QStringLiteral("Hilfe: gemino-lst --help"));
    return ExitUsage;
}

} // namespace

bool IsPrintOption(const QString& argument) {
    PrintOptions none;
    const QString name = argument.section(u'=', 0, 0);
    return Flag(name, none) || name == QLatin1String("--size") ||
           name == QLatin1String("--paper") || name == QLatin1String("--backs");
}

QString TakePrintOption(const QStringList& arguments, qsizetype& i, PrintOptions& options) {
    const QString& argument = arguments[i];
    const qsizetype equals = argument.indexOf(u'=');
    const QString name = equals < 0 ? argument : argument.left(equals);
    if (bool* flag = Flag(name, options)) {
        if (equals >= 0)
            return QStringLiteral("%1 nimmt keinen Wert an.").arg(name);
        *flag = true;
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
    QStringList sources = QStringList{request.list} + request.inputs;
    const QString pdf = sources.takeLast();
    // A list or a picture named by mistake in the output's place would be replaced by the PDF.
    if (!pdf.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return Usage(QStringLiteral("Die Ausgabe %1 muss auf .pdf enden.").arg(ShownPath(pdf)));
    if (options.numbers && options.backs.isEmpty())
        return Usage(QStringLiteral("--nummern gilt nur mit --backs: Die Nummern stehen auf den "
                                    "Rückseiten."));
    const bool fromList = IsListInput(sources);
    CardLayout layout;
    layout.paper = QPageSize(options.letter ? QPageSize::Letter : QPageSize::A4);
    layout.card = options.card;
    layout.fill = options.fill;
    layout.numbers = options.numbers;
    layout.name = NameOfInputs(sources);
    const int copies = options.once ? 1 : 2;
    ProgressBar bar;
    try {
        QStringList files;
        std::optional<PicListReader> reader;
        if (fromList) {
            if (!QFileInfo(sources.front()).isFile())
                throw LstFailure(NotFound(sources.front()));
        } else {
            const FolderPictures inputs = PicturesOf(sources);
            for (const QString& note : inputs.notes)
                Complain(note);
            files = inputs.files;
        }
        const QString target = PdfTarget(pdf);
        const CardPicture back =
            options.backs.isEmpty()
                ? CardPicture{}
                : BackCardPicture(options.backs, options.backNumber, options.card, options.fill);
        const QString& list = sources.front();
        int count = int(files.size());
        if (fromList) {
            Reading(list, [&] { reader.emplace(list); });
            count = Reading(list, [&] { return ToolCount(*reader); });
            if (count == 0)
                throw LstFailure(
                    QStringLiteral("Die Liste %1 enthält keine Bilder.").arg(ShownPath(list)));
        } else if (count == 0) {
            throw LstFailure(QStringLiteral("Es gibt keine Bilder zu drucken."));
        }
        layout.cards = count * copies;
        // Each picture is drawn as it comes, so only a few are held at a time.
        WriteCards(pdf, target, layout, back, [&](CardPdf& cards) {
            bar.Start(QStringLiteral("Karten"), count);
            const CardDelivery add = [&cards, copies](int number, CardPicture picture) {
                cards.Add(picture, number, copies);
            };
            if (fromList) {
                Reading(list, [&] {
                    ReadList(*reader,
                             ToolReading(request.jobs, bar,
                                         [&add](int number, QImage picture, QByteArray jpeg) {
                                             add(number, ListCardPicture(std::move(picture),
                                                                         std::move(jpeg)));
                                         }));
                });
            } else {
                MakeFileCardPictures(files, options.card, options.fill, request.jobs, bar, add);
            }
            bar.Finish();
        });
        return ExitSuccess;
    } catch (const std::exception& error) {
        bar.Finish();
        Complain(QString::fromUtf8(error.what()));
        Complain(QStringLiteral("Die Datei %1 wurde nicht geschrieben.").arg(ShownPath(pdf)));
        return ExitFailure;
    }
}
