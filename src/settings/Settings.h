// The settings file "Gemino.ini": its section, keys, defaults and the order they are written in.
#pragma once

#include "platform/IniFile.h"

#include <QString>

inline const QString SettingsFileName = QStringLiteral("Gemino.ini");
inline const QString SettingsSection = QStringLiteral("Einstellungen");
inline const QString DefaultDeckFile = QStringLiteral("DeckImg.lst");
inline const QString DefaultSpielFile = QStringLiteral("Buchstaben.lst");
// The folder below the program folder that every list is looked up in at start.
inline const QString ListFolder = QStringLiteral("Listen");

// Reads one key at a time, since the start-up sequence acts between the keys.
class SettingsReader {
public:
    // The file and the list folder beside the program.
    explicit SettingsReader(const QString& appDir);
    // The file in settingsDir, the lists in listDir (both end in a slash).
    SettingsReader(const QString& settingsDir, const QString& listDir);
    // The values of ini, already read (from memory, say), the lists in listDir.
    SettingsReader(IniFile ini, const QString& listDir);

    int DeckIndex() const;
    // 20, 40, 60, 80 or 100; any other value gives 20.
    int CardCount() const;
    bool RemovePairs() const;
    // 1 or 2; any other value gives 1.
    int PlayerCount() const;
    bool DeckAutoSave() const;
    bool AutoShuffle() const;
    // The computer opponent: 0 none, 1 "leicht", 2 "mittel", 3 "schwer"; a missing or other
    // value gives 0.
    int Computer() const;
    // Full paths: an absolute value as it stands (a list kept outside the list folder), any other
    // value reduced to its file name part in the list folder.
    QString DeckFile() const;
    QString SpielFile() const;

private:
    QString ListPath(const QString& key, const QString& def) const;

    QString listDir_;
    IniFile ini_;
};

struct SettingsValues {
    // The list folder decides how the list paths are stored (ListSetting).
    QString listDir;
    QString deckFile;
    QString spielFile;
    int deckIndex = 0;
    int cardCount = 20;
    int playerCount = 1;
    bool removePairs = false;
    bool autoShuffle = true;
    bool deckAutoSave = true;
    int computer = 0;
};

// Puts the eight keys in their order into ini, keeping its other sections and keys; then
// "Computer" when an opponent is chosen or the file has the key already (a file of a game that
// never had one stays as it was).
void StoreSettings(IniFile& ini, const SettingsValues& values);

// Stores the values into settingsDir + "Gemino.ini" and writes it through a temporary file, so
// the old file stays as it was when writing fails. Throws EFCreateError then.
void SaveSettings(const QString& settingsDir, const SettingsValues& values);

// The file name part of a path: what follows the last slash, backslash or colon.
QString FileNamePart(const QString& path);

// How a list's path is stored: the bare file name for a list in listDir, so that settings files
// stay valid when the program folder moves; the absolute path for a list anywhere else.
QString ListSetting(const QString& path, const QString& listDir);
