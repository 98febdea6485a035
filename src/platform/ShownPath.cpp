// File names as messages show them: control characters and bytes that are no text escaped.
#include "platform/ShownPath.h"

#include <QByteArrayView>
#include <QDir>

namespace {

// "\x1B" for ESC, "\u202E" for the characters above 0xFF.
QString Escaped(uint code) {
    return (code < 0x100 ? QStringLiteral("\\x") : QStringLiteral("\\u")) +
           QString::number(code, 16).toUpper().rightJustified(code < 0x100 ? 2 : 4, u'0');
}

// The marks and embeddings that turn the text after them around on the screen (U+202E shows
// "gpj.exe" as "exe.jpg"), and the separators that break a line as a line feed does.
bool TurnsOrBreaksText(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString ShownPath(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    QString shown;
    shown.reserve(native.size());
    for (const QChar c : native) {
        if (c == u'\\')
            shown += QStringLiteral("\\\\");
        else if (c.category() == QChar::Other_Control || TurnsOrBreaksText(c.unicode()))
            shown += Escaped(c.unicode());
        else
            shown += c;
    }
    return shown;
}

QString ShownPath(const QByteArray& bytes) {
    QString shown;
    qsizetype at = 0;
    while (at < bytes.size()) {
        // The longest valid UTF-8 sequence here (one character: at most 4 bytes), else one byte.
        qsizetype length = 0;
        for (qsizetype n = 1; n <= 4 && at + n <= bytes.size(); ++n) {
            if (QByteArrayView(bytes.constData() + at, n).isValidUtf8()) {
                length = n;
                break;
            }
        }
        if (length == 0) {
            shown += Escaped(static_cast<uchar>(bytes[at]));
            ++at;
        } else {
            shown += ShownPath(QString::fromUtf8(bytes.constData() + at, length));
            at += length;
        }
    }
    return shown;
}
