// The program's windows in their order and the one run that main() and the install test share.
#include "app/Program.h"

#include "app/Info_Form.h"
#include "app/Main_U.h"
#include "app/Splash_U.h"
#include "artwork/Artwork.h"
#include "editors/Deck_U.h"
#include "editors/Spiel_U.h"
#include "metafile/MetafileClient.h"
#include "pictures/ListPicture.h"
#include "platform/Fonts.h"
#include "platform/GeminoApplication.h"
#include "platform/QtDialogs.h"
#include "platform/ShowPainted.h"
#include "platform/Translations.h"
#include "session/GameSession.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#ifndef GEMINO_DESKTOP_ID
#define GEMINO_DESKTOP_ID "de.gemino.Gemino"
#endif

GeminoProgram::GeminoProgram(QString appDir, Dialogs& dialogs, Clock clock)
    : GeminoProgram(PortablePaths(appDir), dialogs, std::move(clock)) {}

GeminoProgram::GeminoProgram(ProgramPaths paths, Dialogs& dialogs, Clock clock)
    : paths_(std::move(paths)), dialogs_(dialogs), clock_(std::move(clock)) {}

GeminoProgram::~GeminoProgram() = default;

void GeminoProgram::Start() {
    splash_ = std::make_unique<TSplash>();
    ShowPainted(*splash_);

    session_ = std::make_unique<GameSession>(paths_.settingsDir, paths_.listDir, dialogs_, clock_);
    main_ = std::make_unique<TAP>(*session_, paths_, dialogs_);
    info_ = std::make_unique<TInfo>();
    deck_ = std::make_unique<TDeckkarten>(*session_, dialogs_, main_.get());
    spiel_ = std::make_unique<TSpielkarten>(*session_, dialogs_, main_.get());
    main_->SetWindows(info_.get(), deck_.get(), spiel_.get());

    main_->SetStartupShowing(true);
    ShowPaintedBelow(*main_, *splash_);
    RunStartup(*splash_, *session_, dialogs_);

    splash_->hide();
    main_->SetStartupShowing(false);
    // The keyboard belongs to the game from the start, also where no window manager hands it on.
    main_->raise();
    main_->activateWindow();
}

int RunGemino(GeminoApplication& app, const QString& appDir,
              const std::function<void(GeminoProgram&)>& started) {
    LoadGermanTranslations(app);
    InstallFontSubstitutes();
    // The application's title. Not as display name: Qt would append that to every window title
    // ("Spielkarten bearbeiten — Gemino").
    QApplication::setApplicationName(QStringLiteral("Gemino"));
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Artwork::ProgramIcon())));
    // The desktop matches the window to its menu entry and icon by the desktop file's name.
    QGuiApplication::setDesktopFileName(QStringLiteral(GEMINO_DESKTOP_ID));

    const ProgramPaths paths = PrepareProgramPaths(appDir);
    SetMetafileHelper(paths.metafileHelper);

    QtDialogs dialogs;
    dialogs.SetPreviewLoader(LoadPreviewPicture);
    app.SetDialogs(&dialogs);
    GeminoProgram program(paths, dialogs, MillisecondsSinceMidnightUtc);
    program.Start();
    if (started)
        started(program);
    const int code = QApplication::exec();
    app.SetDialogs(nullptr);
    return code;
}
