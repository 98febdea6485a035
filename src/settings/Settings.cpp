// The settings file: every key with its fallback when the value is missing or not usable.
#include "settings/Settings.h"

#include "game/CardCounts.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace {

const QString kDeckblatt = QStringLiteral("Deckblatt");
const QString kAnzahlKarten = QStringLiteral("Anzahl Karten");
const QString kKartenEntfernen = QStringLiteral("Karten entfernen");
const QString kAnzahlSpieler = QStringLiteral("Anzahl Spieler");
const QString kDeckAutoSave = QStringLiteral("DeckAutoSave");
const QString kAutomischen = QStringLiteral("Automischen");
const QString kDeckFile = QStringLiteral("DeckFile");
const QString kSpielFile = QStringLiteral("SpielFile");
const QString kComputer = QStringLiteral("Computer");

constexpr int MaxFileNameLength = 2047;

// "." and ".." name folders, never a list.
bool NamesAList(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u"..";
}

} // namespace

QString FileNamePart(const QString& path) {
    const qsizetype cut =
        std::max({path.lastIndexOf('/'), path.lastIndexOf('\\'), path.lastIndexOf(':')});
    return path.mid(cut + 1);
}

SettingsReader::SettingsReader(const QString& appDir)
    : SettingsReader(appDir, appDir + ListFolder + '/') {}

SettingsReader::SettingsReader(const QString& settingsDir, const QString& listDir)
    : SettingsReader(IniFile(settingsDir + SettingsFileName), listDir) {}

SettingsReader::SettingsReader(IniFile ini, const QString& listDir)
    : listDir_(listDir), ini_(std::move(ini)) {}

int SettingsReader::DeckIndex() const {
    return ini_.ReadInteger(SettingsSection, kDeckblatt, 0);
}

int SettingsReader::CardCount() const {
    // Values without a board layout or without a turn rule fall back to the defaults.
    const int count = ini_.ReadInteger(SettingsSection, kAnzahlKarten, DefaultCardCount);
    return IsCardCount(count) ? count : DefaultCardCount;
}

bool SettingsReader::RemovePairs() const {
    return ini_.ReadBool(SettingsSection, kKartenEntfernen, false);
}

int SettingsReader::PlayerCount() const {
    const int count = ini_.ReadInteger(SettingsSection, kAnzahlSpieler, 1);
    return IsPlayerCount(count) ? count : 1;
}

bool SettingsReader::DeckAutoSave() const {
    return ini_.ReadBool(SettingsSection, kDeckAutoSave, true);
}

bool SettingsReader::AutoShuffle() const {
    return ini_.ReadBool(SettingsSection, kAutomischen, true);
}

int SettingsReader::Computer() const {
    const int strength = ini_.ReadInteger(SettingsSection, kComputer, 0);
    return strength >= 0 && strength <= 3 ? strength : 0;
}

QString SettingsReader::ListPath(const QString& key, const QString& def) const {
    const auto value = ini_.Value(SettingsSection, key);
    // A list stored outside the list folder comes back from where it was stored.
    const QString text = value ? value->left(MaxFileNameLength) : def;
    if (text.startsWith(u'/')) {
        // Trimmed as a value is read back, so that what is saved comes back the same.
        const QString path = QDir::cleanPath(text).trimmed();
        if (NamesAList(FileNamePart(path)))
            return path;
    }
    // Any other value is a name in the list folder, whatever folder it names ("C:\x.lst" from
    // elsewhere). It is trimmed as the value itself is: "C: x.lst" would be saved as " x.lst" and
    // come back as "x.lst". A value without a name ("", "C:\", "..") names no list: the default
    // one is read.
    const QString name = FileNamePart(text).trimmed();
    if (!NamesAList(name))
        return listDir_ + def;
    return listDir_ + name;
}

QString SettingsReader::DeckFile() const {
    return ListPath(kDeckFile, DefaultDeckFile);
}

QString SettingsReader::SpielFile() const {
    return ListPath(kSpielFile, DefaultSpielFile);
}

QString ListSetting(const QString& path, const QString& listDir) {
    const QFileInfo list(path);
    const QFileInfo folder(listDir);
    const QString canonical = list.absoluteDir().canonicalPath();
    const bool inListDir = canonical.isEmpty() ? QDir::cleanPath(list.absolutePath()) ==
                                                     QDir::cleanPath(folder.absoluteFilePath())
                                               : canonical == folder.canonicalFilePath();
    // A bare name only where it reads back as itself (" x.lst" or "a\\b.lst" would not).
    const QString name = list.fileName();
    const bool bare = inListDir && NamesAList(name) && FileNamePart(name).trimmed() == name;
    return bare ? name : QDir::cleanPath(list.absoluteFilePath());
}

void StoreSettings(IniFile& ini, const SettingsValues& values) {
    ini.WriteString(SettingsSection, kDeckFile, ListSetting(values.deckFile, values.listDir));
    ini.WriteString(SettingsSection, kSpielFile, ListSetting(values.spielFile, values.listDir));
    ini.WriteInteger(SettingsSection, kDeckblatt, values.deckIndex);
    ini.WriteInteger(SettingsSection, kAnzahlKarten, values.cardCount);
    ini.WriteInteger(SettingsSection, kAnzahlSpieler, values.playerCount);
    ini.WriteBool(SettingsSection, kKartenEntfernen, values.removePairs);
    ini.WriteBool(SettingsSection, kAutomischen, values.autoShuffle);
    ini.WriteBool(SettingsSection, kDeckAutoSave, values.deckAutoSave);
    if (values.computer != 0 || ini.Value(SettingsSection, kComputer))
        ini.WriteInteger(SettingsSection, kComputer, values.computer);
}

void SaveSettings(const QString& settingsDir, const SettingsValues& values) {
    IniFile ini(settingsDir + SettingsFileName);
    StoreSettings(ini, values);
    ini.Save();
}
