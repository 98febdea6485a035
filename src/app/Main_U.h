// The main window: the board above the score footer, the popup menu, and the game's view.
#pragma once

#include "BoardLayout.h"
#include "BoardTiles.h"
#include "GameLinks.h"
#include "GameModel.h"
#include "PictureList.h"
#include "ProgramPaths.h"
#include "Random.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class Dialogs;
class QAction;
class QMenu;
class TBoard;
class TFooter;
class TDeckkarten;
class TSpielkarten;
class TInfo;
class THelp;

class TAP : public QWidget, public GameView {
    Q_OBJECT

public:
    // appDir ends in a slash and holds the settings and the lists; the clock seeds the random
    // generator.
    TAP(const QString& appDir, Dialogs& dialogs, Clock clock, QWidget* parent = nullptr);
    // The settings, the lists and the help file where paths puts them.
    TAP(const ProgramPaths& paths, Dialogs& dialogs, Clock clock, QWidget* parent = nullptr);
    ~TAP() override;

    // The lists, paths and board operations the picture editors work on.
    GameLinks EditorLinks();

    // The windows created after the main window that it calls into.
    void SetWindows(TInfo* info, TDeckkarten* deck, TSpielkarten* spiel);

    // While the start-up window shows, the board draws nothing.
    void SetStartupShowing(bool showing);
    bool StartupShowing() const { return startupShowing_; }

    // Board layout and drawing.
    void SetGridSize();
    void MakeBackTile();
    void MakeFaceTile();
    void MakeEmptyTile();
    void PBPaint();
    void PBMouseMove(int x, int y);
    void RedrawFaceUp();
    void ClearFacePictures();

    void SaveSettings();
    // Asks about the editors' changes that are not stored yet and stores them when the user
    // wants; false when a wanted store failed, so the program must not end.
    bool StoreEditorChanges();

    // GameView
    void DrawTile(int place, TileState state) override;
    void RepaintBoard() override;
    void ShowScores() override;
    void SetUpFooter() override;
    void ShowWinner(WinnerSide side) override;
    void SetRemovePairsTick(bool on) override;
    void ChangeGrid() override;
    bool AskYesNo(const std::string& question) override;
    void ShowError(const std::string& text) override;
    int FacePictureCount() const override { return FacePictures.Count(); }
    bool AutoShuffle() const override;
    void ShuffleFacePictures() override;

    // Menu handlers.
    void NeuesSpiel1Click() { Game.NeuesSpiel1Click(); }
    void NClick(QAction* item);
    void N1SClick(QAction* item);
    void Spielkartenmischen1Click();
    void Wegnehmen1Click() { Game.Wegnehmen1Click(); }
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

    QString AppDir;
    // Where the settings file, the "Listen" folder and the help file are.
    ProgramPaths Paths;
    QString DeckFile;
    QString SpielFile;
    PictureList DeckPictures;
    PictureList FacePictures;
    int DeckIndex = 0;
    BoardTiles Tiles;
    // Columns, Rows, TileSize, BoardLeft and BoardTop of the last paint.
    BoardLayout Layout;
    Random Rng;
    GameModel Game;

    TBoard* PB;
    TFooter* Footer;
    QMenu* PopupMenu1;
    QAction* N201;
    QAction* N401;
    QAction* N601;
    QAction* N801;
    QAction* N1001;
    QAction* N1S;
    QAction* N2S;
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
    void BuildMenu();
    void TickCardCount();
    void TickPlayerCount();
    const QImage* FacePictureFor(int place) const;
    // Hides the about box and the help window with the main window, as minimising the
    // application does; returns those that were open.
    std::vector<QPointer<QWidget>> HideOwnedWindows();
    Dialogs& dialogs_;
    QImage canvas_;
    bool startupShowing_ = false;
    // The windows that were minimised with the application, shown again when it comes back.
    std::vector<QPointer<QWidget>> minimisedWith_;
};
