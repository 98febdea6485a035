// gemino-lst: makes, extends, lists, unpacks and prints picture list files from the command line.
#include "GeminoLstCommands.h"
#include "GeminoLstConsole.h"
#include "GeminoLstPrint.h"
#include "metafile/MetafileClient.h"
#include "pictures/DecodePipeline.h"
#include "platform/ShownPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>
#include <optional>

// The install layout relative to the tool's folder; CMake sets it from GNUInstallDirs.
#ifndef GEMINO_LIBEXECDIR_FROM_BINDIR
#define GEMINO_LIBEXECDIR_FROM_BINDIR "../libexec/gemino"
#endif

namespace {

// The highest number --jobs accepts: 300 is refused as a wrong call, while 200 passes and is then
// lowered by Parse to what CappedDecodeJobs allows.
constexpr int MaxJobs = 256;

// UTF-8 text that main decodes with fromUtf8. Limits and defaults such as 100 pictures or 25 to 90
// mm are written out here, so a change to them in the code has to be repeated in this text.
const char* const Help =
    "Aufruf:\n"
    "  gemino-lst info LISTE\n"
    "  gemino-lst create [--backs] LISTE DATEI|ORDNER...\n"
    "  gemino-lst add [--backs] LISTE DATEI|ORDNER...\n"
    "  gemino-lst extract LISTE ORDNER\n"
    "  gemino-lst print [--size MM] [--paper A4|Letter] [--once] [--fill]\n"
    "                   [--backs DATEI|DECKLISTE[:N]] [--nummern]\n"
    "                   LISTE|DATEI|ORDNER... AUSGABE.pdf\n"
    "\n"
    "Befehle:\n"
    "  info     zeigt die Anzahl der Bilder und je Bild seine Bytes und seine Größe\n"
    "  create   legt die Liste aus den Bildern an (eine vorhandene Liste wird ersetzt,\n"
    "           eine andere Datei nicht)\n"
    "  add      hängt die Bilder an eine vorhandene Liste an\n"
    "  extract  schreibt die JPEG-Daten jedes Bildes unverändert als 001.jpg, 002.jpg, ...\n"
    "  print    legt die Bilder einer Liste oder Bilddateien und Ordner (wie bei create)\n"
    "           als Karten zum Ausschneiden in eine PDF-Datei\n"
    "\n"
    "Ein Ordner gibt seine Bilddateien (.bmp .ico .png .gif .webp .tif .tiff .svg .jpg\n"
    ".jpeg .emf .wmf) in der Reihenfolge der Namen, \"Bild 2\" vor \"Bild 10\";\n"
    "Unterordner und versteckte Dateien bleiben außen vor; mit einem Hinweis auch\n"
    "Bilddateien, die keine gewöhnlichen lesbaren Dateien sind oder deren Name kein\n"
    "UTF-8 ist.\n"
    "\n"
    "Optionen:\n"
    "  --backs     Regeln des Deckblatt-Editors: jede Datei in voller Größe, keine Grenze.\n"
    "              Ohne: Regeln des Spielkarten-Editors, höchstens 100 Bilder, \".jpg\"\n"
    "              in halber Größe.\n"
    "  --jobs N    N Threads zum Dekodieren, höchstens so viele, wie der Prozess\n"
    "              Prozessoren nutzen darf (ohne: so viele, höchstens 8)\n"
    "  --help      diese Hilfe\n"
    "\n"
    "Optionen für print (nach dem Befehl):\n"
    "  --size MM   Kantenlänge einer Karte, 25 bis 90 mm (ohne: 50)\n"
    "  --paper P   A4 oder Letter, hochkant (ohne: A4); 10 mm Rand\n"
    "  --once      jedes Bild einmal (ohne: zweimal, als Paar)\n"
    "  --fill      jedes Bild füllt seine Karte, mittig beschnitten (ohne: ganz\n"
    "              sichtbar, mit Rand)\n"
    "  --backs DATEI|DECKLISTE[:N]\n"
    "              nach jedem Blatt Vorderseiten ein Blatt Rückseiten mit der Bilddatei\n"
    "              oder Bild N der Deckliste (ohne N: dem ersten), gespiegelt für den\n"
    "              beidseitigen Druck über die lange Kante\n"
    "  --nummern   auf jeder Rückseite klein die Nummer ihres Bildes (mit --backs)\n"
    "Bilddateien werden mit 300 dpi für die Karte gedruckt (50 mm: 591 Pixel), nie\n"
    "größer als das Bild selbst, als JPEG der Qualität 92; die Bilder einer Liste\n"
    "kommen mit ihren JPEG-Daten unverändert in die PDF-Datei.\n"
    "\n"
    "create, add und print ändern bei einem Fehler nichts; schreibt gerade ein anderes\n"
    "Programm die Liste, warten create und add darauf. Rückgabewert: 0 bei Erfolg,\n"
    "1 bei einem Fehler beim Lesen oder Schreiben, 2 bei einem falschen Aufruf.\n";

// The result of Parse. When help is true the checks were skipped and command is empty, so main has
// to look at help first.
struct CommandLine {
    QString command;
    LstRequest request;
    PrintOptions print;
    bool help = false;
};

// Thrown by ParseJobs and Parse with the message for the user; main catches it, adds the hint to
// --help and returns ExitUsage.
struct UsageError {
    QString text;
};

// Accepts whole numbers from 1 to MaxJobs. An empty value, "4x" or a number too large for an int
// makes toInt fail, and "0" or "257" fails the range check; they all end in the same message.
int ParseJobs(const QString& value) {
    bool ok = false;
    const int jobs = value.toInt(&ok);
    if (!ok || jobs < 1 || jobs > MaxJobs)
        throw UsageError{QStringLiteral("--jobs braucht eine Zahl von 1 bis %1, nicht \"%2\".")
                             .arg(MaxJobs)
                             .arg(ShownPath(value))};
    return jobs;
}

// Works in two passes: the loop separates options from positional arguments, which may be mixed,
// then the command and its number of arguments are checked against a table. Throws UsageError on
// the first mistake.
CommandLine Parse(const QStringList& arguments) {
    CommandLine line;
    QStringList positional;
    bool backs = false;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Worked out anew for each argument, so the options of print count only after the command.
        // That decides what --backs means: before the command it is the plain flag, which print
        // then refuses; after it, print's own option.
        const bool printing = !positional.isEmpty() && positional.front() == QLatin1String("print");
        // A lone "-" counts as a positional argument, and after "--" so does everything else,
        // which lets a file named "-bild.png" be given.
        if (optionsEnded || !argument.startsWith(u'-') || argument == QLatin1String("-")) {
            positional.append(argument);
        } else if (argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            // The loop goes on, so a later unknown option is still reported instead of the help.
            line.help = true;
        } else if (printing && IsPrintOption(argument)) {
            // Tested before the general --backs below, which would otherwise take print's option
            // of that name. The call gets the whole list and the index because an option's value
            // can be the next argument; an empty string means success.
            if (const QString error = TakePrintOption(arguments, i, line.print); !error.isEmpty())
                throw UsageError{error};
        } else if (argument == QLatin1String("--backs")) {
            backs = true;
        } else if (argument == QLatin1String("--jobs") || argument == QLatin1String("-j")) {
            // Steps on to the value, so that it is not read as a positional argument in the next
            // round; at the end of the list there is none.
            if (++i == arguments.size())
                throw UsageError{QStringLiteral("--jobs braucht eine Zahl.")};
            line.request.jobs = ParseJobs(arguments[i]);
        } else if (argument.startsWith(QLatin1String("--jobs="))) {
            // Drops the 7 characters of "--jobs=": "--jobs=4" leaves "4", and "--jobs=" leaves an
            // empty value, which ParseJobs refuses.
            line.request.jobs = ParseJobs(argument.mid(7));
        } else {
            throw UsageError{QStringLiteral("Unbekannte Option \"%1\".").arg(ShownPath(argument))};
        }
    }
    // Returns before the command is checked, so --help works without one.
    if (line.help)
        return line;
    // More threads than processors would only take turns, each holding a picture's memory.
    if (line.request.jobs > 0)
        line.request.jobs = CappedDecodeJobs(line.request.jobs);
    if (positional.isEmpty())
        throw UsageError{QStringLiteral("Es fehlt der Befehl.")};
    // Taken out of the list, so the counts below concern what follows the command.
    line.command = positional.takeFirst();

    // What a command accepts; a most of -1 means no upper limit. takesBacks concerns the plain
    // --backs flag, so it is false for print, whose own --backs is handled in the loop.
    struct Shape {
        const char* command;
        int least, most; // arguments after the command
        bool takesBacks;
    };
    constexpr Shape Shapes[] = {{"info", 1, 1, false},
                                {"create", 2, -1, true},
                                {"add", 2, -1, true},
                                {"extract", 2, 2, false},
                                {"print", 2, -1, false}};
    const Shape* shape = nullptr;
    for (const Shape& s : Shapes) {
        if (line.command == QLatin1String(s.command))
            shape = &s;
    }
    if (!shape)
        throw UsageError{QStringLiteral("Unbekannter Befehl \"%1\".").arg(ShownPath(line.command))};
    // For example, extract with a list but no folder leaves 1 argument where 2 are needed and is
    // refused, while create takes a list and 50 files because its most is -1.
    if (positional.size() < shape->least || (shape->most >= 0 && positional.size() > shape->most))
        throw UsageError{
            QStringLiteral("Falsche Anzahl von Angaben für \"%1\".").arg(line.command)};
    if (backs && !shape->takesBacks)
        throw UsageError{QStringLiteral("--backs gilt nur für create und add.")};
    line.request.rules = backs ? PictureRules::Backs : PictureRules::Faces;
    // The same split serves every command: the first argument goes to list, the rest to inputs.
    // For print, list is thus the first source, and inputs ends with the PDF to write.
    line.request.list = positional.takeFirst();
    line.request.inputs = positional;
    return line;
}

// The metafile helper is beside the tool in the build folder, in libexec in an install.
void ChooseMetafileHelper() {
    // Needs the application object, so main calls this after constructing it.
    const QString toolDir = QCoreApplication::applicationDirPath();
    // With a helper beside the tool nothing is set. Otherwise the path is joined and its ".."
    // resolved: a tool in /usr/bin with the default layout gives
    // /usr/libexec/gemino/gemino-metafile.
    if (!QFileInfo(toolDir + QStringLiteral("/gemino-metafile")).isExecutable())
        SetMetafileHelper(QDir::cleanPath(
            toolDir + QStringLiteral("/" GEMINO_LIBEXECDIR_FROM_BINDIR "/gemino-metafile")));
}

} // namespace

// Parses first and starts Qt afterwards, so a wrong call or --help ends before an application
// object exists. The value returned by the Run function becomes the exit code.
int main(int argc, char** argv) {
    // Taken before Qt sees them: QGuiApplication would swallow arguments such as "-reverse".
    // A name Qt's file layer cannot keep byte for byte would be read or written as another file.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        arguments.append(QFile::decodeName(bytes));
        // Decoding replaces bytes that are not valid, so encoding the result again gives different
        // bytes. The check covers options as well as names, since nothing has been sorted yet.
        if (QFile::encodeName(arguments.last()) != bytes) {
            Complain(QStringLiteral("Der Name %1 ist kein gültiges UTF-8; gemino-lst kann unter "
                                    "ihm nicht lesen oder schreiben.")
                         .arg(ShownPath(bytes)));
            return ExitFailure;
        }
    }

    // Optional because it is filled inside the try block and used after it; past the catch, which
    // returns, it always holds a value.
    std::optional<CommandLine> line;
    try {
        line = Parse(arguments);
    } catch (const UsageError& error) {
        Complain(error.text);
        Complain(QStringLiteral("Hilfe: gemino-lst --help"));
        return ExitUsage;
    }
    if (line->help) {
        // Leaves off the text's last newline.
        Say(QString::fromUtf8(Help).chopped(1));
        return ExitSuccess;
    }

    // Qt's own notes (a missing runtime folder, a decoder's warning) are no business of the
    // user's: the tool says itself what went wrong. Critical and fatal ones still show.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Installed before the application is constructed, so that notes from Qt's start are
        // dropped too.
        if (type == QtCriticalMsg || type == QtFatalMsg)
            Complain(text);
    });
    // Pictures with text (SVG) need Qt's fonts, so a QGuiApplication; the tool never shows a
    // window, so it needs no display either.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tells Qt of the program's name alone, so it does not act on the user's arguments. The
    // variable must outlive the application, which keeps a reference to it.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    ChooseMetafileHelper();

    const LstRequest& request = line->request;
    if (line->command == QLatin1String("info"))
        return RunInfo(request);
    if (line->command == QLatin1String("create"))
        return RunCreate(request);
    if (line->command == QLatin1String("add"))
        return RunAdd(request);
    if (line->command == QLatin1String("print"))
        return RunPrint(request, line->print);
    // Parse lets through only the commands in its table, so what is left here is extract. A
    // command added to that table needs its own branch above, or it would run as extract.
    return RunExtract(request);
}
