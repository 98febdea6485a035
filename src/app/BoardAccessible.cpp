/*
 * Presents the board to assistive technology as a group with one button per place. The factory at
 * the end gives Qt a BoardAccessible for a TBoard, and that object hands out a PlaceAccessible for
 * each place asked about. A place keeps just its number and a guarded board pointer and reads the
 * rest from the board at each query, so no card state is stored here. Actions go back through the
 * board's keyboard cursor, while the Notify functions send events the other way, naming a place by
 * its child index.
 */
#include "app/BoardAccessible.h"

#include "app/Board.h"
#include "platform/AccessibleChildren.h"
#include "platform/AccessibleEvent.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QPointer>
#include <QWindow>

// Places and faces count from 0 inside the program and from 1 when spoken. The face goes into the
// text for an open card alone, so callers may pass it for a hidden card without giving the picture
// away.
QString PlaceName(int place, int places, TileState state, int face) {
    const QString card = QStringLiteral("Karte %1 von %2, ").arg(place + 1).arg(places);
    switch (state) {
    case TileState::Back:
        return card + QStringLiteral("verdeckt");
    case TileState::Open:
        return card + QStringLiteral("aufgedeckt: Bild %1").arg(face + 1);
    case TileState::Found:
        return card + QStringLiteral("gefunden");
    }
    // Reached only when state matches none of the cases above.
    return card;
}

namespace {

// One place of the board; it has no object of its own, the board's interface owns it.
class PlaceAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The board is held through a QPointer, which turns null when the board is destroyed, because
    // a client may still hold this interface then.
    PlaceAccessible(TBoard* board, int place) : board_(board), place_(place) {}

    // A place can outlast the deal it was made for: number 19 is valid with 20 cards and turns
    // invalid once the board has 12. Members that read the place's card or square test this first.
    bool isValid() const override { return board_ && place_ < board_->PlaceCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_ ? board_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(board_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // Only the name is answered; descriptions, values and other texts come back empty.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid())
            return {};
        return PlaceName(place_, board_->PlaceCount(), board_->StateOf(place_),
                         board_->FaceOf(place_));
    }
    void setText(QAccessible::Text, const QString&) override {}

    // Accessible rectangles are in screen coordinates. Only the corner needs mapping, as the size
    // is the same in both systems.
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect square = board_->PlaceRect(place_);
        return QRect(board_->mapToGlobal(square.topLeft()), square.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !board_->isVisible();
        s.focusable = true;
        // The same focus and cursor conditions as in BoardAccessible::focusChild, so that the
        // board and its places agree on where the focus is.
        s.focused = board_->hasFocus() && board_->CursorShown() && board_->CursorPlace() == place_;
        // A found card takes no more picks.
        s.disabled = board_->StateOf(place_) == TileState::Found;
        return s;
    }

    // The pointer leaves as void*, so the cast to the action base must happen here: that base lies
    // at another address than the first one, and Qt casts the result straight back to the action
    // interface.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    // The cursor moves first for either action, because PickAtCursor turns whatever card lies
    // under it. For the focus action the move is the whole effect.
    void doAction(const QString& name) override {
        if (!isValid())
            return;
        board_->MoveCursorTo(place_);
        if (name == pressAction())
            board_->PickAtCursor();
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction())
            return {QKeySequence(Qt::Key_Space).toString(QKeySequence::NativeText)};
        return {};
    }

private:
    QPointer<TBoard> board_;
    const int place_;
};

// The group around the places. Its child indexes equal the board's place numbers, which the events
// sent below rely on.
class BoardAccessible : public QAccessibleWidget {
public:
    explicit BoardAccessible(TBoard* board) : QAccessibleWidget(board, QAccessible::Grouping) {}

    // The cast holds because BoardFactory creates this class for TBoard objects only.
    TBoard* Board() const { return static_cast<TBoard*>(widget()); }

    int childCount() const override { return Board()->PlaceCount(); }
    // The upper bound is asked of the board on each call, so after a smaller deal the old high
    // indexes yield null at once.
    QAccessibleInterface* child(int index) const override {
        if (index >= childCount())
            return nullptr;
        return places_.Child(index,
                             [this](int place) { return new PlaceAccessible(Board(), place); });
    }
    int indexOfChild(const QAccessibleInterface* place) const override {
        return places_.IndexOf(place);
    }
    // Takes screen coordinates and tests the squares one by one; a point between or beside them
    // belongs to no child.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = Board()->mapFromGlobal(QPoint(x, y));
        for (int place = 0; place < childCount(); ++place)
            if (Board()->PlaceRect(place).contains(p))
                return child(place);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        if (Board()->hasFocus() && Board()->CursorShown())
            return child(Board()->CursorPlace());
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            return QStringLiteral("%1 Karten").arg(childCount());
        return QAccessibleWidget::text(t);
    }

    // The places past the board's end are gone after a deal with fewer cards.
    void DropPlacesPastTheEnd() { places_.KeepFirst(childCount()); }

private:
    // Mutable because the const child() may have to add a place that was not asked for before.
    mutable AccessibleChildren places_;
};

// Qt offers class names to its installed factories; null for other names leaves those objects to
// the rest.
QAccessibleInterface* BoardFactory(const QString& classname, QObject* object) {
    if (classname == QLatin1String("TBoard") && object && object->isWidgetType())
        return new BoardAccessible(static_cast<TBoard*>(object));
    return nullptr;
}

// Drops events for places outside the board, such as the cursor's -1 before a key has placed it.
// The event starts out aimed at the board itself, and setChild redirects it to the place.
void SendPlaceEvent(TBoard* board, QAccessibleEvent& event, int place) {
    if (place < 0 || place >= board->PlaceCount())
        return;
    event.setChild(place);
    SendAccessibleEvent(event);
}

} // namespace

void InstallBoardAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(BoardFactory);
        return true;
    }();
    (void)installed;
}

void NotifyPlaceChanged(TBoard* board, int place) {
    QAccessibleEvent name(board, QAccessible::NameChanged);
    SendPlaceEvent(board, name, place);
    // These flags say which states may have changed, not their new values. Setting disabled makes
    // the listener read state() again, where a found card reports itself disabled.
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent state(board, changed);
    SendPlaceEvent(board, state, place);
}

void NotifyBoardFocus(TBoard* board, int place) {
    QAccessibleEvent focus(board, QAccessible::Focus);
    SendPlaceEvent(board, focus, place);
}

// Surplus places are dropped before the test for listeners, since they must go even when nobody
// hears the events. The reorder is sent ahead of the places' own changes so that clients learn of
// the new set of children first.
void NotifyBoardReset(TBoard* board) {
    if (auto* iface = dynamic_cast<BoardAccessible*>(QAccessible::queryAccessibleInterface(board)))
        iface->DropPlacesPastTheEnd();
    if (!AccessibleEventsHeard())
        return;
    QAccessibleEvent reorder(board, QAccessible::ObjectReorder);
    SendAccessibleEvent(reorder);
    for (int place = 0; place < board->PlaceCount(); ++place)
        NotifyPlaceChanged(board, place);
}
