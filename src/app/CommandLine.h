// The program's only command-line options, "--version" and "--help": answered on standard output
// before any window or display is needed.
#pragma once

#include <optional>
#include <string>

// "Gemino 1.0.0.1" with the build's version and a line break.
std::string VersionText();

// The German usage text.
std::string HelpText();

// The text to print before exiting with 0 when the only argument is "--version" or "--help";
// nothing for every other command line, which starts the game.
std::optional<std::string> CommandLineAnswer(int argc, const char* const* argv);
