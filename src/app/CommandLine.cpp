// Answers "--version" and "--help"; the game itself takes no options.
#include "app/CommandLine.h"

#include <cstring>

// The four numbers come from the project's version in CMake.
std::string VersionText() {
    // The leading literal is joined to a std::string first, so each following '.' and the line
    // break is appended as a character.
    return "Gemino " + std::to_string(GEMINO_VERSION_MAJOR) + '.' +
           std::to_string(GEMINO_VERSION_MINOR) + '.' + std::to_string(GEMINO_VERSION_PATCH) + '.' +
           std::to_string(GEMINO_VERSION_TWEAK) + '\n';
}

// Adjacent literals form one string, so each line needs its own \n. Option names here must match
// the comparisons in CommandLineAnswer.
std::string HelpText() {
    return "Aufruf: Gemino [--version | --help]\n"
           "\n"
           "Gemino ist ein Memory-Spiel für einen oder zwei Spieler. Ohne Optionen startet\n"
           "das Spiel; alles Weitere stellen Sie im Spiel ein.\n"
           "\n"
           "  --version  zeigt die Versionsnummer an und beendet das Programm\n"
           "  --help     zeigt diese Hilfe an und beendet das Programm\n"
           "\n"
           "Einstellungen und Bilderlisten:\n"
           "  Enthält der Ordner des Programms den Ordner „Listen“ und darf Gemino dort\n"
           "  schreiben, liegen Gemino.ini und „Listen“ neben dem Programm. Sonst liegen\n"
           "  die Einstellungen in $XDG_CONFIG_HOME/Gemino/Gemino.ini (~/.config/Gemino)\n"
           "  und die Bilderlisten in $XDG_DATA_HOME/Gemino/Listen/ (~/.local/share/Gemino);\n"
           "  beim ersten Start werden die mitgelieferten Listen dorthin kopiert.\n";
}

// argc counts the program name too, so 2 means exactly one argument, and argv[1] is read only
// after that test. "--version --help" gives 3 and therefore no answer. The comparison is exact,
// including upper and lower case.
std::optional<std::string> CommandLineAnswer(int argc, const char* const* argv) {
    if (argc != 2)
        return std::nullopt;
    if (std::strcmp(argv[1], "--version") == 0)
        return VersionText();
    if (std::strcmp(argv[1], "--help") == 0)
        return HelpText();
    return std::nullopt;
}
