#include "app/Board.h"

#include "app/BoardAccessible.h"
#include "app/Footer.h"
#include "app/Main_U.h"
#include "controls/GeminoButton.h"
#include "game/BoardCursor.h"
#include "session/GameSession.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Yellow between black: it stands out against the red backs, the light faces and the black board,
// and the dark rings mark it where the colour alone would not.
const QColor TBoard::CursorLightColour = QColor(255, 255, 0);
const QColor TBoard::CursorDarkColour = QColor(0, 0, 0);

TBoard::TBoard(TAP& owner, QWidget* parent)
    : QWidget(parent), owner_(owner), game_(owner.Session().Game()) {
    InstallBoardAccessibility();
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab and the arrow keys reach the board; a click leaves the keyboard where it is, so the
    // mouse plays as it always did.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QStringLiteral("Spielfeld"));
    game_.AddObserver(*this);
}

TBoard::~TBoard() {
    Detach();
}

void TBoard::Detach() {
    if (!detached_)
        game_.RemoveObserver(*this);
    detached_ = true;
    shown_ = false;
}

int TBoard::PlaceCount() const {
    return detached_ ? 0 : static_cast<int>(game_.Cards().size());
}

TileState TBoard::StateOf(int place) const {
    return game_.StateOf(place);
}

int TBoard::FaceOf(int place) const {
    const auto& dealt = game_.DealtFaces();
    return place >= 0 && place < static_cast<int>(dealt.size()) ? dealt[size_t(place)] : -1;
}

QRect TBoard::PlaceRect(int place) const {
    return detached_ ? QRect() : owner_.Layout.PlaceRect(place);
}

bool TBoard::CursorStop(int place) const {
    return !(game_.RemovePairs() && StateOf(place) == TileState::Found);
}

bool TBoard::CursorShown() const {
    return !detached_ && shown_ && cursor_ >= 0 && cursor_ < PlaceCount() &&
           window()->focusWidget() == this;
}

QRect TBoard::CursorFrame(int place) const {
    // The inner dark ring covers the square's two outer pixels; an open card's red frame lies
    // just inside them.
    const int outside = CursorOuter + CursorLight;
    return PlaceRect(place).adjusted(-outside, -outside, outside, outside).intersected(rect());
}

void TBoard::SetCursor(int place, bool shown) {
    const bool wasShown = CursorShown();
    const int before = cursor_;
    cursor_ = place;
    shown_ = shown;
    if (wasShown)
        update(CursorFrame(before));
    if (CursorShown()) {
        update(CursorFrame(cursor_));
        // The cursor is the accessible focus: a screen reader reads the place it reaches.
        if (!wasShown || before != cursor_)
            NotifyBoardFocus(this, cursor_);
    }
}

void TBoard::MoveCursorTo(int place) {
    if (place < 0 || place >= PlaceCount())
        return;
    if (window()->focusWidget() != this)
        setFocus(Qt::OtherFocusReason);
    SetCursor(place, true);
}

bool TBoard::NavigationKey(int key) {
    CursorMove move;
    switch (key) {
    case Qt::Key_Left:
        move = CursorMove::Left;
        break;
    case Qt::Key_Right:
        move = CursorMove::Right;
        break;
    case Qt::Key_Up:
        move = CursorMove::Up;
        break;
    case Qt::Key_Down:
        move = CursorMove::Down;
        break;
    case Qt::Key_Home:
        move = CursorMove::First;
        break;
    case Qt::Key_End:
        move = CursorMove::Last;
        break;
    case Qt::Key_PageUp:
        move = CursorMove::FirstRow;
        break;
    case Qt::Key_PageDown:
        move = CursorMove::LastRow;
        break;
    default:
        return false;
    }
    if (!CursorShown()) {
        // A hidden cursor shows where it was before it moves on.
        ShowCursor();
        return true;
    }
    const int to = MoveCursor(owner_.Layout.grid, PlaceCount(), cursor_, move,
                              [this](int place) { return CursorStop(place); });
    SetCursor(to, to != -1);
    return true;
}

void TBoard::ShowCursor() {
    if (window()->focusWidget() != this)
        setFocus(Qt::OtherFocusReason);
    int place = cursor_;
    if (place < 0 || place >= PlaceCount())
        // The first key of a game puts the cursor on the first place.
        place = MoveCursor(owner_.Layout.grid, PlaceCount(), -1, CursorMove::First,
                           [this](int p) { return CursorStop(p); });
    SetCursor(place, place != -1);
}

void TBoard::PickAtCursor() {
    if (!CursorShown()) {
        // Out of sight, the cursor first shows where the card would be turned.
        ShowCursor();
        return;
    }
    // A left click on the place: the about box closes, then the pick takes the hover place.
    // The pointer's own place comes back afterwards, so a click without a move picks under it.
    GameModel& game = game_;
    const int pointerPlace = game.HoverPlace();
    game.SetHoverPlace(cursor_);
    owner_.PL1Click();
    owner_.PBMouseUp(MouseButton::Left);
    game.SetHoverPlace(pointerPlace);
}

void TBoard::LeaveToMenu() {
    SetCursor(cursor_, false);
    owner_.Footer->Menu->setFocus(Qt::OtherFocusReason);
}

void TBoard::paintEvent(QPaintEvent* event) {
    if (detached_)
        return;
    QPainter painter(this);
    const QImage& canvas = owner_.BoardCanvas();
    if (canvas.isNull())
        painter.fillRect(event->rect(), BoardColor);
    else
        painter.drawImage(event->rect(), canvas, event->rect());
    if (!CursorShown() || owner_.StartupShowing())
        return;
    // Three rings, each drawn as a frame of its width.
    QRect ring = CursorFrame(cursor_);
    const std::pair<int, QColor> rings[] = {{CursorOuter, CursorDarkColour},
                                            {CursorLight, CursorLightColour},
                                            {CursorInner, CursorDarkColour}};
    for (const auto& [width, colour] : rings) {
        for (int i = 0; i < width; ++i) {
            painter.setPen(colour);
            painter.drawRect(ring.adjusted(0, 0, -1, -1));
            ring.adjust(1, 1, -1, -1);
        }
    }
}

void TBoard::PointerMoved() {
    // The mouse has taken over: the keyboard cursor goes out of sight.
    if (shown_)
        SetCursor(cursor_, false);
}

void TBoard::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (p != lastMove_)
        PointerMoved();
    lastMove_ = p;
    owner_.PBMouseMove(p.x(), p.y());
}

void TBoard::mouseReleaseEvent(QMouseEvent* event) {
    // The pick takes the place of the last pointer move. Windows always reports a move to where
    // the pointer stands; Qt does not when the window appears under a still pointer, so the
    // owed move is made up for here.
    const QPoint p = event->position().toPoint();
    if (p != lastMove_) {
        lastMove_ = p;
        PointerMoved();
        owner_.PBMouseMove(p.x(), p.y());
    }
    emit clicked();
    MouseButton button = MouseButton::Middle;
    if (event->button() == Qt::LeftButton)
        button = MouseButton::Left;
    else if (event->button() == Qt::RightButton)
        button = MouseButton::Right;
    owner_.PBMouseUp(button);
}

void TBoard::keyPressEvent(QKeyEvent* event) {
    if (detached_) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && NavigationKey(key))
        return;
    if (plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        PickAtCursor();
        return;
    }
    if (plain && key == Qt::Key_Escape) {
        LeaveToMenu();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TBoard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (detached_)
        return;
    // Tabbed to: the cursor shows, on the first place when the game has none yet.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)
        ShowCursor();
    else if (CursorShown())
        NotifyBoardFocus(this, cursor_);
}

void TBoard::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (detached_)
        return;
    // Another control of the window took the keys (a lost activation keeps the cursor).
    if (window()->focusWidget() != this && shown_) {
        shown_ = false;
        if (cursor_ >= 0 && cursor_ < PlaceCount())
            update(CursorFrame(cursor_));
    }
}

void TBoard::PlaceChanged(int place) {
    NotifyPlaceChanged(this, place);
}

void TBoard::GameDealt() {
    // A new game: the cursor waits for the first key, which puts it on the first place.
    SetCursor(-1, false);
    NotifyBoardReset(this);
}

void TBoard::CardTurned(int place) {
    PlaceChanged(place);
}

void TBoard::CardsTurnedBack(int first, int second) {
    PlaceChanged(first);
    PlaceChanged(second);
}

void TBoard::PairFound(int first, int second) {
    PlaceChanged(first);
    PlaceChanged(second);
}
