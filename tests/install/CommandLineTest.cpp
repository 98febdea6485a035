// "--version" and "--help" answer without starting the game; every other command line starts it.
#include "app/CommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Calls CommandLineAnswer directly for the option cases and starts the built program as a child
// process for the case without a display. Answer puts the program name in front as argv[0], so a
// case lists just what a user would type. An empty optional means there is no text to print and
// the game should start.
std::optional<std::string> Answer(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "Gemino");
    return CommandLineAnswer(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLineTest, VersionIsTheBuildsVersion) {
    EXPECT_EQ(Answer({"--version"}), "Gemino " GEMINO_PROJECT_VERSION "\n");
}

TEST(CommandLineTest, HelpIsGermanAndNamesBothOptionsAndBothPlaces) {
    const auto help = Answer({"--help"});
    ASSERT_TRUE(help);
    for (const char* part :
         {"Aufruf: Gemino [--version | --help]", "--version  zeigt",
          "$XDG_CONFIG_HOME/Gemino/Gemino.ini", "$XDG_DATA_HOME/Gemino/Listen/", "„Listen“"})
        EXPECT_NE(help->find(part), std::string::npos) << part;
    EXPECT_EQ(help->back(), '\n');
}

TEST(CommandLineTest, OtherCommandLinesStartTheGame) {
    // An option counts just when spelled exactly and given alone; even two valid options together
    // yield no answer.
    const std::vector<std::vector<const char*>> lines = {
        {}, {"-version"}, {"--Version"}, {"--help", "--version"}, {"Listen"}, {"--"}};
    // An empty line has no front(), so the failure text names it "(none)".
    for (const auto& line : lines)
        EXPECT_FALSE(Answer(line)) << (line.empty() ? "(none)" : line.front());
}

// Without a display the game says so in German, and only in German.
TEST(CommandLineTest, WithoutADisplayTheGameSaysSoInGerman) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, since a value such as offscreen would let Qt start without a
    // display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess game;
    game.setProcessEnvironment(environment);
    game.start(QStringLiteral(GEMINO_BUILD_DIR "/Gemino"), {});
    ASSERT_TRUE(game.waitForFinished(30000));
    EXPECT_EQ(game.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(game.readAllStandardError()),
              "Gemino: Keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt).\n");
    EXPECT_TRUE(game.readAllStandardOutput().isEmpty());
}

} // namespace
