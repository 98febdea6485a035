// Who follows the session besides the board: the menu's ticks, the editors.
#pragma once

class SessionObserver {
public:
    virtual ~SessionObserver() = default;

    // A settings value changed (the card count, the players, "Wegnehmen", automatic shuffling or
    // saving): ticks and check boxes show the session's values again.
    virtual void SettingsChanged() {}
    // The face pictures were put in a new order.
    virtual void FacesReordered() {}
};
