#include "Program.h"

#include "Deck_U.h"
#include "Info_Form.h"
#include "Main_U.h"
#include "Spiel_U.h"
#include "Splash_U.h"

#include <QApplication>

GeminoProgram::GeminoProgram(QString appDir, Dialogs& dialogs, Clock clock)
    : appDir_(std::move(appDir)), dialogs_(dialogs), clock_(std::move(clock)) {}

GeminoProgram::~GeminoProgram() = default;

void GeminoProgram::Start() {
    splash_ = std::make_unique<TSplash>();
    splash_->show();
    splash_->repaint();

    main_ = std::make_unique<TAP>(appDir_, dialogs_, clock_);
    info_ = std::make_unique<TInfo>();
    deck_ = std::make_unique<TDeckkarten>(main_->EditorLinks(), dialogs_, main_.get());
    spiel_ = std::make_unique<TSpielkarten>(main_->EditorLinks(), dialogs_, main_->Rng, clock_,
                                            main_.get());
    main_->SetWindows(info_.get(), deck_.get(), spiel_.get());

    main_->SetStartupShowing(true);
    main_->show();
    main_->repaint();
    RunStartup(*splash_, *main_, *deck_, dialogs_);

    splash_->hide();
    main_->SetStartupShowing(false);
    // The keyboard belongs to the game from the start, also where no window manager hands it on.
    main_->raise();
    main_->activateWindow();
}
