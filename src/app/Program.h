// The life of the program: the start-up window, the windows in their order, the start-up
// sequence, then the running game.
#pragma once

#include "app/ProgramPaths.h"
#include "game/Random.h"

#include <QString>
#include <functional>
#include <memory>

class Dialogs;
class GameSession;
class GeminoApplication;
class TAP;
class TDeckkarten;
class TInfo;
class TSpielkarten;
class TSplash;

class GeminoProgram {
public:
    // Settings, lists and help file beside the program in appDir (ending in a slash).
    GeminoProgram(QString appDir, Dialogs& dialogs, Clock clock);
    // Settings, lists and help file where paths puts them.
    GeminoProgram(ProgramPaths paths, Dialogs& dialogs, Clock clock);
    ~GeminoProgram();

    // Shows the start-up window, creates and shows the main window, runs the start-up
    // sequence and closes the start-up window.
    void Start();

    const ProgramPaths& Paths() const { return paths_; }
    GameSession& Session() { return *session_; }
    TSplash& Splash() { return *splash_; }
    TAP& Main() { return *main_; }
    TInfo& Info() { return *info_; }
    TDeckkarten& Deckkarten() { return *deck_; }
    TSpielkarten& Spielkarten() { return *spiel_; }

private:
    ProgramPaths paths_;
    Dialogs& dialogs_;
    Clock clock_;
    std::unique_ptr<TSplash> splash_;
    // Made before the windows that show it and destroyed after them.
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<TAP> main_;
    std::unique_ptr<TInfo> info_;
    std::unique_ptr<TDeckkarten> deck_;
    std::unique_ptr<TSpielkarten> spiel_;
};

// The whole run of the program at appDir (ending in a slash) on the application object: German
// texts, font stand-ins, the icon, real dialogs, the paths chosen and prepared for appDir, then
// the start and the event loop. started, when given, runs once the game is up. Returns the event
// loop's exit code.
int RunGemino(GeminoApplication& app, const QString& appDir,
              const std::function<void(GeminoProgram&)>& started = {});
