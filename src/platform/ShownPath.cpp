// File names as messages show them: control characters and bytes that are no text escaped.
#include "ShownPath.h"

#include <QByteArrayView>
#include <QDir>

namespace {

// "\x1B" for ESC: two hexadecimal digits suffice, as every control character is below 0x100.
QString Escaped(uint code) {
    return QStringLiteral("\\x") + QString::number(code, 16).toUpper().rightJustified(2, u'0');
}

} // namespace

QString ShownPath(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    QString shown;
    shown.reserve(native.size());
    for (const QChar c : native) {
        if (c == u'\\')
            shown += QStringLiteral("\\\\");
        else if (c.category() == QChar::Other_Control)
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
