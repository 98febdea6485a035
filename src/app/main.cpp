// Program entry.
#include "Artwork.h"
#include "Fonts.h"
#include "GeminoApplication.h"
#include "ListPicture.h"
#include "Program.h"
#include "QtDialogs.h"
#include "Translations.h"

#include <QIcon>
#include <QPixmap>
#include <cstdio>

namespace {

// Without a display the toolkit would abort; say what is missing instead.
bool HasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv) {
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "Gemino: Keine grafische Anzeige gefunden (DISPLAY ist nicht gesetzt).\n"
                     "Gemino needs a graphical display: DISPLAY is not set.\n");
        return 1;
    }
    GeminoApplication app(argc, argv);
    LoadGermanTranslations(app);
    InstallFontSubstitutes();
    QApplication::setApplicationDisplayName(QStringLiteral("Gemino"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Artwork::ProgramIcon())));

    QtDialogs dialogs;
    dialogs.SetPreviewLoader(LoadPictureFile);
    app.SetDialogs(&dialogs);
    GeminoProgram program(QApplication::applicationDirPath() + '/', dialogs,
                          MillisecondsSinceMidnightUtc);
    program.Start();
    return QApplication::exec();
}
