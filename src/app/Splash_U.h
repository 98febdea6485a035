// The start-up window with its status line and progress bar, and the start-up sequence.
#pragma once

#include "piclist/StartupLoaders.h"

#include <QElapsedTimer>
#include <QWidget>

class Dialogs;
class GameSession;
class QLabel;
class QProgressBar;
class TPanel3D;

class TSplash : public QWidget, public StartupStatus {
    Q_OBJECT

public:
    explicit TSplash(QWidget* parent = nullptr);

    void SetStatus(const QString& text) override;
    int Position() const override { return position_; }
    void SetPosition(int position) override;
    void SetMaximum(int maximum) override;

    TPanel3D* Panel3d21;
    TPanel3D* Panel3d22;
    TPanel3D* Panel3d23;
    QLabel* L1;
    QProgressBar* PB;

private:
    int position_ = 0;
    QElapsedTimer barPainted_;
};

// The session reads the settings and both lists, builds the tiles and deals the first game,
// showing its progress in the start-up window, which stays on top of the main window meanwhile.
void RunStartup(TSplash& splash, GameSession& session, Dialogs& dialogs);
