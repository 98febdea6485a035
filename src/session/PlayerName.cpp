#include "PlayerName.h"

QString PlayerName(int player) {
    return QStringLiteral("Spieler %1").arg(player + 1);
}
