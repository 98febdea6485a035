// The main window: the board above the score footer and the popup menu, a view of the session.
#pragma once

#include "app/ProgramPaths.h"
#include "game/BoardLayout.h"
#include "game/BoardTiles.h"
#include "game/GameModel.h"
#include "session/BoardView.h"
#include "session/SessionObserver.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class Dialogs;
class GameSession;
class QAction;
class QMenu;
class TAnnouncer;
class TBoard;
class TFooter;
class TDeckkarten;
class TSpielkarten;
class TInfo;
class THelp;

class TAP : public QWidget, public BoardView, private SessionObserver {
    Q_OBJECT

public:
    // Shows session, whose board this window draws; the help file is where paths puts it.
    TAP(GameSession& session, const ProgramPaths& paths, Dialogs& dialogs,
        QWidget* parent = nullptr);
    ~TAP() override;

    GameSession& Session() { return session_; }

    // The windows created after the main window that it calls into.
    void SetWindows(TInfo* info, TDeckkarten* deck, TSpielkarten* spiel);

    // While the start-up window shows, the board draws nothing.
    void SetStartupShowing(bool showing);
    bool StartupShowing() const { return startupShowing_; }

    // Board layout and drawing.
    void SetGridSize() override;
    void MakeBackTile(const QImage* picture) override;
    void MakeFaceTile() override;
    void MakeEmptyTile() override;
    void DrawTile(int place, TileState state) override;
    void RepaintBoard() override;
    void RedrawFaceUp() override;
    void PBPaint();
    void PBMouseMove(int x, int y);
    void PBMouseUp(MouseButton button);

    // The footer.
    void ShowScores() override;
    void SetUpFooter() override;
    void ShowWinner(WinnerSide side) override;

    // Writes the settings; a file that cannot be written is reported.
    void SaveSettings();
    // Asks about the editors' changes that are not stored yet and stores them when the user
    // wants; false when a wanted store failed, so the program must not end.
    bool StoreEditorChanges();

    // Menu handlers.
    void NeuesSpiel1Click();
    void NClick(QAction* item);
    void N1SClick(QAction* item);
    // "Gegen den Computer (...)": a game of two with the computer as the right player.
    void ComputerClick(QAction* item);
    void Spielkartenmischen1Click();
    void Automischen1Click();
    void Wegnehmen1Click();
    void Beenden1Click() { close(); }
    void Deckblattauswhlen1Click();
    void Spielkartenhinzufgen1Click();
    void HilfeExecute();
    void Info1Click();
    // Minimises the application: an open about box or help window goes with the main window
    // and comes back with it.
    void MinimierenExecute();
    // Closes the about box when it shows: a click into the main window or a key pressed there.
    void PL1Click();
    void FormKeyPress();

    // Where the settings file, the "Listen" folder and the help file are.
    ProgramPaths Paths;
    BoardTiles Tiles;
    // Columns, Rows, TileSize, BoardLeft and BoardTop of the last paint.
    BoardLayout Layout;

    TBoard* PB;
    TFooter* Footer;
    // Tells screen readers of pairs, misses, turns and the end of a game.
    TAnnouncer* Announcer;
    QMenu* PopupMenu1;
    QAction* N201;
    QAction* N401;
    QAction* N601;
    QAction* N801;
    QAction* N1001;
    QAction* N1S;
    QAction* N2S;
    QAction* NComputer[3]; // "leicht", "mittel", "schwer"
    QAction* Automischen1;
    QAction* Wegnehmen1;
    QAction* Hilfe;
    QAction* Minimieren;

    TDeckkarten* Deckkarten = nullptr;
    TSpielkarten* Spielkarten = nullptr;
    TInfo* Info = nullptr;
    THelp* HelpWindow = nullptr;

    // The canvas the board is drawn on; the paint box shows it.
    const QImage& BoardCanvas() const { return canvas_; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The ticks of the menu show the session's values.
    void SettingsChanged() override;
    void BuildMenu();
    // Hides the about box and the help window with the main window, as minimising the
    // application does; returns those that were open.
    std::vector<QPointer<QWidget>> HideOwnedWindows();

    GameSession& session_;
    Dialogs& dialogs_;
    QImage canvas_;
    bool startupShowing_ = false;
    // The windows that were minimised with the application, shown again when it comes back.
    std::vector<QPointer<QWidget>> minimisedWith_;
};
