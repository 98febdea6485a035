// The card-face editor window "Spielkarten bearbeiten"; its shuffle is also the game's.
#pragma once

#include "editors/EditorWindow.h"
#include "platform/Dialogs.h"
#include "session/SessionObserver.h"

class GameSession;

class QLabel;

class TSpielkarten : public TEditorWindow, private SessionObserver {
    Q_OBJECT

public:
    // Edits the face pictures of session.
    TSpielkarten(GameSession& session, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TSpielkarten() override;

    // "&Mischen": reorders the face pictures at random and redraws the face-up places. The
    // main window calls it too, also while the editor is hidden.
    void Button2Click();
    // "&Hinzufügen": pictures from files chosen in the picture dialog.
    void Button3Click();
    // Adds the files as if chosen in the picture dialog; a folder (dropped on the grid) gives its
    // picture files in name order.
    void AddFiles(const QStringList& paths);
    // "Löschen": deletes the selected pictures.
    void Button4Click();
    // "&Speichern": stores the list under a name chosen in the save dialog. False when the store
    // failed (the failure is reported), so a command that asked to store first stops there.
    bool Button5Click();
    // "&Laden": replaces the list by one read from a file chosen in the open dialog.
    void Button6Click();
    // "&Neu": empties the list.
    void Button7Click();
    // At the program's end: changes still not stored are asked about once more, with Yes and No.
    // False when the user wants them stored and they were not (a failed or cancelled store).
    bool StoreChangesAtExit();

    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QLabel* Label1;
    QLabel* LAnz;

protected:
    void FormShow() override;
    void FormCloseQuery() override;

private:
    // Asks whether to store the changed list first; false when the user cancels or the store
    // fails.
    bool SaveChangesFirst(MsgButtons buttons);
    bool SaveFaceList(const QString& path);
    void ShowCount();
    // The face pictures were shuffled (also from the main window's menu): the grid shows them.
    void FacesReordered() override;

    GameSession& session_;
    // The save dialog starts with the name last chosen in it.
    QString lastSaveName_;
};
