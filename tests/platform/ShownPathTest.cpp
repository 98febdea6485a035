// File names in messages: control characters and bytes that are no text shown escaped.
#include "platform/ShownPath.h"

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
        // "Rechnung\u202Egpj.exe" would show as "Rechnungexe.jpg".
        {"right-to-left override", QString("Rechnung") + QChar(0x202E) + "gpj.exe",
         "Rechnung\\u202Egpj.exe"},
        {"every embedding, override and its end", QString::fromUtf16(u"\u202A\u202B\u202C\u202D"),
         "\\u202A\\u202B\\u202C\\u202D"},
        {"isolates", QString::fromUtf16(u"a\u2066b\u2067c\u2068d\u2069"),
         "a\\u2066b\\u2067c\\u2068d\\u2069"},
        {"marks", QString::fromUtf16(u"\u200E\u200F\u061C"), "\\u200E\\u200F\\u061C"},
        {"line and paragraph separators", QString::fromUtf16(u"a\u2028b\u2029"),
         "a\\u2028b\\u2029"},
        // Joiners build emoji and Indic letters: they stay, as do Arabic and Hebrew letters.
        {"joiners and right-to-left letters",
         QString::fromUtf16(
             u"\u05E9\u05DC\u05D5\u05DD \u0633\u0644\u0627\u0645 \U0001F469\u200D\U0001F467"),
         QString::fromUtf16(
             u"\u05E9\u05DC\u05D5\u05DD \u0633\u0644\u0627\u0645 \U0001F469\u200D\U0001F467")},
    };
    // Both overloads must agree. The C1 control 0x9B is the two bytes C2 9B in UTF-8, yet it is
    // still shown as the single escape \x9B.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShownPath(c.path), c.shown);
        // The same name as the file system holds it, when it is valid UTF-8.
        EXPECT_EQ(ShownPath(c.path.toUtf8()), c.shown);
    }
}

// Goes through the byte overload alone, because a QString made from such bytes would already have
// lost them to replacement characters.
TEST(ShownPathTest, BytesThatAreNoUtf8AreShownOneByOne) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QString shown;
    };
    // Bytes outside a valid sequence are escaped singly and the text around them stays. In M C3 BC
    // C3 . the pair C3 BC gives ü, while the second C3 is followed by a dot, which continues
    // nothing, so it becomes \xC3 and the dot is kept. ED A0 80 would decode to the surrogate
    // U+D800, which UTF-8 forbids, hence three escapes.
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
