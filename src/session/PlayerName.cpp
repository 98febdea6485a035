/*
 * Names a player from the zero-based index and the session's current opponent.
 */
#include "session/PlayerName.h"

#include "session/GameSession.h"

QString PlayerName(const GameSession& session, int player) {
    if (player == 1 && session.Computer() != 0)
        return QStringLiteral("Computer");
    return QStringLiteral("Spieler %1").arg(player + 1);
}
