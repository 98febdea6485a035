// Reading and writing the INI file line by line, in memory or through a safely replaced file.
#include "platform/IniFile.h"

#include "platform/Errors.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"
#include "platform/ShownPath.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <limits>

#include <sys/stat.h>

namespace {

bool IsSectionHeader(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith('[') && t.endsWith(']');
}

QString HeaderName(const QString& line) {
    const QString t = line.trimmed();
    return t.mid(1, t.size() - 2).trimmed();
}

// Text files from older systems are in an 8-bit code page; ours are UTF-8.
QString DecodeText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace

std::optional<int> ParseIniInteger(const QString& text) {
    QString digits = text.trimmed();
    const bool negative = digits.startsWith('-');
    if (negative || digits.startsWith('+'))
        digits = digits.mid(1);
    bool ok = false;
    if (digits.startsWith("0x", Qt::CaseInsensitive)) {
        // Hexadecimal takes all 32 bits; its INT_MIN has no positive counterpart to negate.
        const int value = static_cast<int>(digits.mid(2).toUInt(&ok, 16));
        if (!ok || (negative && value == std::numeric_limits<int>::min()))
            return std::nullopt;
        return negative ? -value : value;
    }
    if (digits.isEmpty() || !digits.front().isDigit())
        return std::nullopt;
    // "-2147483648" is how INT_MIN is written back, so it must read again.
    const qlonglong value = digits.toLongLong(&ok, 10);
    const qlonglong limit = qlonglong{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
    if (!ok || value > limit)
        return std::nullopt;
    return static_cast<int>(negative ? -value : value);
}

IniFile::IniFile(QString path) : path_(std::move(path)) {
    // Anything but a regular file of sensible size counts as damaged and is read as empty.
    const RegularFileBytes file = ReadRegularFile(path_, MaxIniFileBytes);
    if (file.problem == FileProblem::None)
        Parse(file.bytes);
}

IniFile::IniFile(QString path, const QByteArray& contents) : path_(std::move(path)) {
    Parse(contents);
}

void IniFile::Parse(const QByteArray& contents) {
    lines_ = DecodeText(contents).split('\n');
    for (QString& line : lines_) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    if (!lines_.isEmpty() && lines_.back().isEmpty())
        lines_.removeLast();
}

int IniFile::FindSection(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        if (IsSectionHeader(lines_[i]) &&
            HeaderName(lines_[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::FindKey(int header, const QString& key) const {
    for (int i = header + 1; i < lines_.size() && !IsSectionHeader(lines_[i]); ++i) {
        const int eq = lines_[i].indexOf('=');
        if (eq > 0 && lines_[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::Value(const QString& section, const QString& key) const {
    const int header = FindSection(section);
    if (header < 0)
        return std::nullopt;
    const int line = FindKey(header, key);
    if (line < 0)
        return std::nullopt;
    return lines_[line].mid(lines_[line].indexOf('=') + 1).trimmed();
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
    return Value(section, key).value_or(def);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int def) const {
    const auto text = Value(section, key);
    if (!text)
        return def;
    return ParseIniInteger(*text).value_or(def);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    const QString entry = key + '=' + value;
    int header = FindSection(section);
    if (header < 0) {
        lines_ << '[' + section + ']' << entry;
        return;
    }
    const int line = FindKey(header, key);
    if (line >= 0) {
        lines_[line] = entry;
        return;
    }
    // After the section's last non-empty line, so a blank line before the next section stays.
    int insertAt = header + 1;
    for (int i = header + 1; i < lines_.size() && !IsSectionHeader(lines_[i]); ++i) {
        if (!lines_[i].trimmed().isEmpty())
            insertAt = i + 1;
    }
    lines_.insert(insertAt, entry);
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QByteArray IniFile::Bytes() const {
    QByteArray bytes;
    for (const QString& line : lines_)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

void IniFile::Save() const {
    // Written through a link to the file it leads to, so the link stays; over nothing else but a
    // regular file, as a FIFO, a folder or a device of that name is no settings file to replace.
    const QString target = SaveTarget(path_);
    struct stat status {};
    if (::stat(QFile::encodeName(target).constData(), &status) == 0 && !S_ISREG(status.st_mode))
        throw EFCreateError(QStringLiteral("Die Datei %1 ist keine gewöhnliche Datei; sie wird "
                                           "nicht ersetzt.")
                                .arg(ShownPath(path_))
                                .toStdString());
    QSaveFile file(target);
    const QByteArray bytes = Bytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !CommitSave(file, bytes.size()))
        throw EFCreateError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden.")
                                .arg(ShownPath(path_))
                                .toStdString());
}
