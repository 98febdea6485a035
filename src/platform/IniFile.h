// A small INI file reader and writer that keeps the file's own lines, key names with spaces
// and the value forms of the program ("0x" hexadecimal, booleans as 0 and 1).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Real settings files are under 1 KiB; a larger file is no settings file of ours.
inline constexpr qint64 MaxIniFileBytes = 64 * 1024;

class IniFile {
public:
    // Reads the file when it is a regular file of at most MaxIniFileBytes that can be read;
    // otherwise starts empty.
    explicit IniFile(QString path);
    // Parses contents as the file at path would be read; Save() writes to path.
    IniFile(QString path, const QByteArray& contents);

    const QString& Path() const { return path_; }

    std::optional<QString> Value(const QString& section, const QString& key) const;
    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal after "0x"/"0X"; a value that is not a number gives def.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // Read as an integer: any number but 0 is true; a value that is not a number gives def.
    bool ReadBool(const QString& section, const QString& key, bool def) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // The file's bytes as Save() writes them: the lines in UTF-8, each ended by CR LF.
    QByteArray Bytes() const;

    // Writes the lines to a temporary file beside the target and renames it over the target; a
    // symbolic link is followed and stays. Throws EFCreateError when that fails, or when the
    // target is there but no regular file (a FIFO, a folder, a device); the old file, or whatever
    // stands there, then stays as it was.
    void Save() const;

private:
    // The index of the section's header line, or -1.
    int FindSection(const QString& section) const;
    // The index of the key's line within the section starting at header, or -1.
    int FindKey(int header, const QString& key) const;
    void Parse(const QByteArray& contents);

    QString path_;
    QStringList lines_;
};

// Parses an integer the way the settings do; nothing when the text is not a number or out of
// int's range. Hexadecimal takes all 32 bits ("0xFFFFFFFF" is -1), as the program always read it.
std::optional<int> ParseIniInteger(const QString& text);
