// Fuzz target: the INI reader with the settings reader over every key, and the settings written
// back: what is stored and read again must give the same values.
#include "platform/IniFile.h"
#include "settings/Settings.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

const QString ListDir = QStringLiteral("/listen/");

SettingsValues ReadValues(const SettingsReader& settings) {
    SettingsValues values;
    values.deckIndex = settings.DeckIndex();
    values.cardCount = settings.CardCount();
    values.removePairs = settings.RemovePairs();
    values.playerCount = settings.PlayerCount();
    values.deckAutoSave = settings.DeckAutoSave();
    values.autoShuffle = settings.AutoShuffle();
    values.deckFile = settings.DeckFile();
    values.spielFile = settings.SpielFile();
    return values;
}

bool Same(const SettingsValues& a, const SettingsValues& b) {
    return a.deckIndex == b.deckIndex && a.cardCount == b.cardCount &&
           a.removePairs == b.removePairs && a.playerCount == b.playerCount &&
           a.deckAutoSave == b.deckAutoSave && a.autoShuffle == b.autoShuffle &&
           a.deckFile == b.deckFile && a.spielFile == b.spielFile;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniFile ini{QString(), bytes};
    const SettingsValues read = ReadValues(SettingsReader(ini, ListDir));
    if (read.cardCount % 20 != 0 || read.cardCount < 20 || read.cardCount > 100 ||
        (read.playerCount != 1 && read.playerCount != 2) || !read.deckFile.startsWith(u'/') ||
        !read.spielFile.startsWith(u'/'))
        std::abort();

    // The values as the program saves them at exit, then as the next start reads them.
    SettingsValues saved = read;
    saved.listDir = ListDir;
    StoreSettings(ini, saved);
    const SettingsValues again =
        ReadValues(SettingsReader(IniFile(QString(), ini.Bytes()), ListDir));
    if (!Same(read, again))
        std::abort();
    return 0;
}
