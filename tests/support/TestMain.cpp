// Test entry: the program's application object on the offscreen platform with one 1024 x 768 screen
// at 96 dpi and the German Qt translations, as the program runs.
#include "platform/Fonts.h"
#include "platform/GeminoApplication.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir runtime;
    const QString screens = runtime.filePath("screen.json");
    {
        QFile file(screens);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write(R"({"screens":[{"name":"S1","x":0,"y":0,"width":1024,"height":768,)"
                   R"("logicalDpi":96,"logicalDpiX":96,"logicalDpiY":96,"dpr":1}]})");
    }
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());

    GeminoApplication app(argc, argv);
    // Message buttons and shortcut names are checked in German: without Qt's translations
    // those tests would fail with puzzling English texts.
    if (!LoadGermanTranslations(app)) {
        std::fprintf(stderr,
                     "Qt's German translations (qtbase_de.qm, Debian package "
                     "qt6-translations-l10n) are missing: install them to run the tests.\n");
        return 1;
    }
    InstallFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
