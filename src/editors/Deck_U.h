// The card-back editor window "neues Deckblatt auswählen": the card-back list and the chosen back.
#pragma once

#include "editors/EditorWindow.h"
#include "session/SessionObserver.h"

class GameSession;
class QCheckBox;

class TDeckkarten : public TEditorWindow, private SessionObserver {
    Q_OBJECT

public:
    // Edits the card-back pictures of session and chooses its back.
    TDeckkarten(GameSession& session, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TDeckkarten() override;

    // "&Auswählen": the most recently selected picture becomes the card back.
    void Button2Click();
    // "Löschen": deletes the selected pictures.
    void Button3Click();
    // "&Hinzufügen": pictures from files chosen in the picture dialog.
    void Button4Click();
    // Adds the files as if chosen in the picture dialog; a folder (dropped on the grid) gives its
    // picture files in name order.
    void AddFiles(const QStringList& paths);
    // Stores the list in DeckFile, choosing the file in the save dialog unless automatic saving
    // applies.
    void SaveDeckList();
    // At the program's end: changes still not stored are asked about once more, with Yes and No.
    // False when the user wants them stored and they were not (a failed or cancelled store).
    bool StoreChangesAtExit();

    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    // "A&utospeichern": store the card-back list without asking when the editor closes; it shows
    // and changes the session's value.
    QCheckBox* CB_Auto;

protected:
    void FormCloseQuery() override;

private:
    // The editor's question whether to store the changed list; true for Yes.
    bool AskToStore();
    // The path to write to, or nothing when the user cancelled the save dialog.
    std::optional<QString> ChooseDeckFile();

    // CB_Auto shows the session's value.
    void SettingsChanged() override;

    GameSession& session_;
};
