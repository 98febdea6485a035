// Test stand-in for the installed program: runs the game as main() does for the program folder
// given, reports where it keeps its files, optionally renders a metafile through the helper it
// found, and closes the main window as soon as the game is up.
// Usage: gemino_installed_run <program folder/> [metafile]
#include "app/Main_U.h"
#include "app/Program.h"
#include "metafile/MetafileClient.h"
#include "platform/GeminoApplication.h"
#include "session/GameSession.h"

#include <QTimer>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gemino_installed_run <program folder/> [metafile]\n");
        return 2;
    }
    const QString appDir = QString::fromLocal8Bit(argv[1]);
    const QString metafile = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    GeminoApplication app(argc, argv);
    return RunGemino(app, appDir, [&metafile](GeminoProgram& program) {
        const ProgramPaths& paths = program.Paths();
        const GameSession& session = program.Session();
        std::printf("portable=%d\nsettings=%s\nlists=%s\nhelp=%s\nhelper=%s\n", paths.portable,
                    qPrintable(paths.settingsDir), qPrintable(paths.listDir),
                    qPrintable(paths.helpFile), qPrintable(paths.metafileHelper));
        std::printf("backs=%d\nfaces=%d\ncards=%d\n", session.DeckPictures().Count(),
                    session.FacePictures().Count(), session.Game().CardCount());
        if (!metafile.isEmpty()) {
            try {
                const QImage picture = RenderMetafile(metafile);
                std::printf("metafile=%dx%d\n", picture.width(), picture.height());
            } catch (const std::exception& e) {
                std::printf("metafile error=%s\n", e.what());
            }
        }
        std::fflush(stdout);
        TAP* window = &program.Main();
        QTimer::singleShot(0, window, [window] { window->close(); });
    });
}
