// The settings file "Gemino.ini": its section, keys, defaults and the order they are written in.
#pragma once

#include "IniFile.h"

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
    explicit SettingsReader(const QString& appDir);

    int DeckIndex() const;
    // 20, 40, 60, 80 or 100; any other value gives 20.
    int CardCount() const;
    bool RemovePairs() const;
    // 1 or 2; any other value gives 1.
    int PlayerCount() const;
    bool DeckAutoSave() const;
    bool AutoShuffle() const;
    // Full paths below appDir + "Listen/"; a stored value is reduced to its file name part.
    QString DeckFile() const;
    QString SpielFile() const;

private:
    QString ListPath(const QString& key, const QString& def) const;

    QString appDir_;
    IniFile ini_;
};

struct SettingsValues {
    QString deckFile;
    QString spielFile;
    int deckIndex = 0;
    int cardCount = 20;
    int playerCount = 1;
    bool removePairs = false;
    bool autoShuffle = true;
    bool deckAutoSave = true;
};

// Writes the eight keys in their order into appDir + "Gemino.ini", keeping the file's other
// sections and keys. Throws EFCreateError when the file cannot be written.
void SaveSettings(const QString& appDir, const SettingsValues& values);

// The file name part of a path: what follows the last slash, backslash or colon.
QString FileNamePart(const QString& path);
