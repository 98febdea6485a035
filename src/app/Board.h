// The paint box of the board: shows the main window's board canvas, passes the pointer on, and
// carries the keyboard cursor that plays the board without a mouse.
#pragma once

#include "game/GameObserver.h"
#include "game/GameView.h"

#include <QWidget>

class GameModel;
class TAP;

class TBoard : public QWidget, private GameObserver {
    Q_OBJECT

public:
    // The frame's rings from the outside in: dark, light, dark.
    static constexpr int CursorOuter = 1;
    static constexpr int CursorLight = 3;
    static constexpr int CursorInner = 2;
    static constexpr int CursorWidth = CursorOuter + CursorLight + CursorInner;
    static const QColor CursorLightColour;
    static const QColor CursorDarkColour;

    explicit TBoard(TAP& owner, QWidget* parent);
    ~TBoard() override;
    // The main window is going: from now on the board asks it nothing (its children, the
    // board among them, still get focus and hide events while it is destroyed).
    void Detach();

    // --- What the board shows, for the accessible places ----------------------------------------
    int PlaceCount() const;
    TileState StateOf(int place) const;
    // The face index dealt to place (its picture number less one).
    int FaceOf(int place) const;
    // The place's square in the board's coordinates.
    QRect PlaceRect(int place) const;

    // --- The keyboard cursor ------------------------------------------------------------------
    // The cursor's place: -1 until a key places it in a game.
    int CursorPlace() const { return cursor_; }
    // The cursor is drawn: the board holds the window's keyboard, and no pointer move or Escape
    // has hidden it since the last key.
    bool CursorShown() const;
    // The frame around place: straddling the square's edge so that an open card's red frame
    // stays visible, kept inside the board.
    QRect CursorFrame(int place) const;
    // Puts the cursor on place and shows it, the keyboard going to the board.
    void MoveCursorTo(int place);
    // Turns the card under the cursor exactly as a left click on that place would.
    void PickAtCursor();
    // Hides the cursor and gives the keys back to the menu button.
    void LeaveToMenu();
    // A navigation key (arrows, Home, End, Page Up, Page Down) pressed while the board holds
    // the keyboard or offered by the window; false for other keys.
    bool NavigationKey(int key);

signals:
    // Any button pressed and released on the board.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The cursor stops where a pick can still matter to the eye: every place but the found
    // pairs that were taken away.
    bool CursorStop(int place) const;
    void SetCursor(int place, bool shown);
    // Shows the cursor where it stands, or on the first place, the keyboard going to the board.
    void ShowCursor();
    void PointerMoved();
    // Tells assistive technology that the place's name and state changed.
    void PlaceChanged(int place);

    void GameDealt() override;
    void CardTurned(int place) override;
    void CardsTurnedBack(int first, int second) override;
    void PairFound(int first, int second) override;

    TAP& owner_;
    GameModel& game_;
    bool detached_ = false;
    QPoint lastMove_{-1, -1};
    int cursor_ = -1;
    bool shown_ = false;
};
