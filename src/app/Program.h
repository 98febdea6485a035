// The life of the program: the start-up window, the windows in their order, the start-up
// sequence, then the running game.
#pragma once

#include "Random.h"

#include <QString>
#include <memory>

class Dialogs;
class TAP;
class TDeckkarten;
class TInfo;
class TSpielkarten;
class TSplash;

class GeminoProgram {
public:
    GeminoProgram(QString appDir, Dialogs& dialogs, Clock clock);
    ~GeminoProgram();

    // Shows the start-up window, creates and shows the main window, runs the start-up
    // sequence and closes the start-up window.
    void Start();

    TSplash& Splash() { return *splash_; }
    TAP& Main() { return *main_; }
    TInfo& Info() { return *info_; }
    TDeckkarten& Deckkarten() { return *deck_; }
    TSpielkarten& Spielkarten() { return *spiel_; }

private:
    QString appDir_;
    Dialogs& dialogs_;
    Clock clock_;
    std::unique_ptr<TSplash> splash_;
    std::unique_ptr<TAP> main_;
    std::unique_ptr<TInfo> info_;
    std::unique_ptr<TDeckkarten> deck_;
    std::unique_ptr<TSpielkarten> spiel_;
};
