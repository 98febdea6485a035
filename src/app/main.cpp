// Program entry: answers "--version" and "--help", then runs the game.
#include "app/CommandLine.h"
#include "app/Program.h"
#include "platform/GeminoApplication.h"

#include <cstdio>

namespace {

// Without a display the toolkit would abort; say what is missing instead.
bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv) {
    // The two options need no display and open no window, so they come before both.
    if (const auto answer = CommandLineAnswer(argc, argv)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    if (!HasDisplay()) {
        std::fputs("Gemino: Keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt).\n",
                   stderr);
        return 1;
    }
    GeminoApplication app(argc, argv);
    return RunGemino(app, QApplication::applicationDirPath() + '/');
}
