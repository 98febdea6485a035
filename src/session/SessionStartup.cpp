// The start-up's reading of the settings and both lists into the session, and the first deal.
#include "session/GameSession.h"

#include "game/CardCounts.h"
#include "piclist/StartupLoaders.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "settings/Settings.h"

namespace {

// A list that is there but cannot be opened (no right to read it, say) is no case for
// installing anew: the message names the file and why.
void ReportUnopenedList(Dialogs& dialogs, const QString& what, const EFOpenError& error) {
    dialogs.Message(MsgKind::Information,
                    "Beim lesen der " + what + " sind Fehler aufgetreten:\n" +
                        QString::fromUtf8(error.what()),
                    mbOK);
}

} // namespace

void GameSession::ReadSettingsAndLists(StartupStatus& status, Dialogs& dialogs) {
    status.SetStatus(QStringLiteral("Lese Einstellungen ..."));
    const SettingsReader settings(settingsDir_, listDir_);
    try {
        status.SetMaximum(100);
        for (int position = 1; position <= 4; ++position)
            status.SetPosition(position);
        deckIndex_ = settings.DeckIndex();
        status.SetPosition(5);
        game_.SetCardCount(settings.CardCount());
        status.SetPosition(6);
        if (view_)
            view_->SetGridSize();
        NotifySettings();
        status.SetPosition(7);
        game_.SetRemovePairs(settings.RemovePairs());
        status.SetPosition(8);
        game_.SetPlayerCount(settings.PlayerCount());
        // The computer is the right player of a two-player game only.
        SetComputer(game_.PlayerCount() == 2 ? settings.Computer() : 0);
        status.SetPosition(9);
        deckAutoSave_ = settings.DeckAutoSave();
        status.SetPosition(10);
        autoShuffle_ = settings.AutoShuffle();
        NotifySettings();
        status.SetPosition(11);
        deckFile_ = settings.DeckFile();
        status.SetPosition(12);
        spielFile_ = settings.SpielFile();
        try {
            LoadDeckList(deckFile_, deckPictures_, status, dialogs);
        } catch (const EFOpenError& error) {
            ReportUnopenedList(dialogs, QStringLiteral("Deckblattbilder"), error);
        } catch (const std::exception&) {
            dialogs.Message(
                MsgKind::Information,
                QStringLiteral("Beim lesen der Deckblattbilder sind Fehler aufgetreten,\n"
                               "eventuell müssen Sie das Programm neu instalieren!"),
                mbOK);
        }
        try {
            LoadFaceList(spielFile_, facePictures_, game_.CardCount(), status, dialogs);
        } catch (const EFOpenError& error) {
            ReportUnopenedList(dialogs, QStringLiteral("Spielbilder"), error);
        } catch (const std::exception&) {
            dialogs.Message(
                MsgKind::Information,
                QStringLiteral("Beim lesen der Spielbilder sind Fehler aufgetreten,\n"
                               "eventuell müssen Sie das Programm neu instalieren oder\n"
                               "neue Bilder hinzufügen!"),
                mbOK);
        }
    } catch (...) {
        // A failure outside the loaders ends the reading silently; the game starts with what
        // was read.
    }
}

void GameSession::RunStartup(StartupStatus& status, Dialogs& dialogs) {
    ReadSettingsAndLists(status, dialogs);
    MakeBackTile();
    if (view_) {
        view_->MakeFaceTile();
        view_->MakeEmptyTile();
    }
    game_.NewGame();
}
