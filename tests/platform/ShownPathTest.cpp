// File names in messages: control characters and bytes that are no text shown escaped.
#include "ShownPath.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownPathTest, ControlCharactersAndBackslashesAreEscapedTextStays) {
    struct Case {
        const char* what;
        QString path;
        QString shown;
    };
    const Case cases[] = {
        {"plain", "/home/anna/Bilder/Bild 2.png", "/home/anna/Bilder/Bild 2.png"},
        {"umlauts and other scripts", "Müll/Straße/猫.jpg", "Müll/Straße/猫.jpg"},
        {"ESC of a colour sequence", "rot\x1b[31m.png", "rot\\x1B[31m.png"},
        {"line break, tab, bell", "a\nb\tc\a.png", "a\\x0Ab\\x09c\\x07.png"},
        {"DEL and a C1 control", QString("x") + QChar(0x7f) + QChar(0x9b) + "y", "x\\x7F\\x9By"},
        {"a backslash, so that an escape stands for one name only", "a\\x1B.png", "a\\\\x1B.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShownPath(c.path), c.shown);
        // The same name as the file system holds it, when it is valid UTF-8.
        EXPECT_EQ(ShownPath(c.path.toUtf8()), c.shown);
    }
}

TEST(ShownPathTest, BytesThatAreNoUtf8AreShownOneByOne) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString shown;
    };
    const Case cases[] = {
        {"Latin-1 byte", "caf\xe9.png", "caf\\xE9.png"},
        {"a sequence cut short before text", "M\xc3\xbc\xc3.png", "Mü\\xC3.png"},
        {"a sequence cut short at the end", "ab\xe2\x82", "ab\\xE2\\x82"},
        {"a lone continuation byte", "\x80x", "\\x80x"},
        {"an encoded surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"a character of four bytes", "\xf0\x9f\x90\xb1.png", QString::fromUtf8("🐱.png")},
        {"ESC among them", "\xff\x1b", "\\xFF\\x1B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShownPath(c.bytes), c.shown);
    }
}

} // namespace
