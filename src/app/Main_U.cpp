// The main window: construction, the game's view, the settings at shutdown, clicks and keys.
#include "app/Main_U.h"

#include "app/Announcer.h"
#include "app/Board.h"
#include "app/Footer.h"
#include "app/Help.h"
#include "app/Info_Form.h"
#include "controls/GeminoButton.h"
#include "controls/Panel3D.h"
#include "editors/Deck_U.h"
#include "editors/Spiel_U.h"
#include "platform/Dialogs.h"
#include "session/GameSession.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <utility>

namespace {

constexpr int FooterHeight = 55;
constexpr int PanelBorder = 2;

} // namespace

TAP::TAP(GameSession& session, const ProgramPaths& paths, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), Paths(paths), session_(session),
      dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("Gemino"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BoardColor);
    setPalette(pal);

    // Covers the primary screen; the board and the footer keep the sizes derived from it.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    setGeometry(screen);
    // The footer first: its menu button is then the first control to take the keyboard, and
    // has it at start; Tab goes to the board and back.
    Footer = new TFooter(session_, this);
    Footer->setGeometry(0, screen.height() - FooterHeight, screen.width(), FooterHeight);
    Announcer = new TAnnouncer(session_, Footer);
    PB = new TBoard(*this, this);
    PB->setGeometry(PanelBorder, PanelBorder, screen.width() - 2 * PanelBorder,
                    screen.height() - FooterHeight - 2 * PanelBorder);

    BuildMenu();
    // The menu button's hover and pressed looks: one light yellow pixel stretched over it.
    QImage lightYellow(1, 1, QImage::Format_RGB32);
    lightYellow.fill(QColor(255, 255, 170));
    Footer->Menu->SetButtMarkiert(lightYellow);
    Footer->Menu->SetButtGedrueckt(lightYellow);
    Footer->Menu->SetPopupMenu(PopupMenu1);
    const QList<QWidget*> clickable{PB,          Footer,      Footer->I1, Footer->PL1,
                                    Footer->PL2, Footer->PR1, Footer->PR2};
    for (QWidget* w : clickable)
        w->installEventFilter(this);
    // The window sees every key before its controls.
    Footer->Menu->installEventFilter(this);

    session_.SetView(this);
    session_.AddObserver(*this);
    SettingsChanged();
}

TAP::~TAP() {
    PB->Detach();
    session_.RemoveObserver(*this);
    session_.SetView(nullptr);
}

void TAP::SetWindows(TInfo* info, TDeckkarten* deck, TSpielkarten* spiel) {
    Info = info;
    Deckkarten = deck;
    Spielkarten = spiel;
}

void TAP::SetStartupShowing(bool showing) {
    startupShowing_ = showing;
    if (!showing)
        PBPaint();
}

void TAP::SettingsChanged() {
    const GameModel& game = session_.Game();
    for (QAction* item : N201->actionGroup()->actions())
        item->setChecked(item->data().toInt() == game.CardCount());
    const int computer = game.PlayerCount() == 1 ? 0 : session_.Computer();
    N1S->setChecked(game.PlayerCount() == 1);
    N2S->setChecked(game.PlayerCount() != 1 && computer == 0);
    for (int strength = 1; strength <= 3; ++strength)
        NComputer[strength - 1]->setChecked(computer == strength);
    Wegnehmen1->setChecked(game.RemovePairs());
    Automischen1->setChecked(session_.AutoShuffle());
}

void TAP::ShowScores() {
    Footer->ShowScores();
}

void TAP::SetUpFooter() {
    Footer->SetUp();
}

void TAP::ShowWinner(WinnerSide side) {
    Footer->ShowWinner(side);
}

void TAP::NeuesSpiel1Click() {
    session_.Game().NeuesSpiel1Click();
}

void TAP::NClick(QAction* item) {
    session_.Game().NClick(item->data().toInt());
    // Radio items are ticked by the program alone: a refused count keeps the old tick.
    SettingsChanged();
}

void TAP::N1SClick(QAction* item) {
    session_.ChoosePlayers(item->data().toInt());
    SettingsChanged();
}

void TAP::ComputerClick(QAction* item) {
    session_.ChoosePlayers(2, item->data().toInt());
    SettingsChanged();
}

void TAP::Spielkartenmischen1Click() {
    session_.ShuffleFaces();
}

void TAP::Automischen1Click() {
    // The item has ticked or unticked itself; the session keeps the value.
    session_.SetAutoShuffle(Automischen1->isChecked());
}

void TAP::Wegnehmen1Click() {
    session_.Game().Wegnehmen1Click();
}

void TAP::SaveSettings() {
    session_.SaveSettings();
}

void TAP::PL1Click() {
    if (Info && Info->isVisible())
        Info->TextClick();
}

void TAP::FormKeyPress() {
    PL1Click();
}

bool TAP::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // Only a left click closes the about box; the board's pick sees the release after this.
        if (watched != Footer->Menu && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            PL1Click();
        break;
    case QEvent::KeyPress:
        // A key press arrives only when no shortcut took the key: a menu shortcut runs its
        // command and is no character key.
        if (!static_cast<QKeyEvent*>(event)->text().isEmpty())
            FormKeyPress();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TAP::keyPressEvent(QKeyEvent* event) {
    if (!event->text().isEmpty())
        FormKeyPress();
    // An arrow key (or Home, End, Page Up, Page Down) at the menu button takes the keyboard
    // to the board.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        PB->NavigationKey(event->key()))
        return;
    QWidget::keyPressEvent(event);
}

std::vector<QPointer<QWidget>> TAP::HideOwnedWindows() {
    std::vector<QPointer<QWidget>> open;
    for (QWidget* window : {static_cast<QWidget*>(Info), static_cast<QWidget*>(HelpWindow)}) {
        if (window && window->isVisible()) {
            open.emplace_back(window);
            window->hide();
        }
    }
    return open;
}

void TAP::changeEvent(QEvent* event) {
    // Back from minimised: the windows that went with the application come back with it.
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) {
        for (const QPointer<QWidget>& window : std::exchange(minimisedWith_, {}))
            if (window)
                window->show();
    }
    QWidget::changeEvent(event);
}

bool TAP::StoreEditorChanges() {
    return (!Spielkarten || Spielkarten->StoreChangesAtExit()) &&
           (!Deckkarten || Deckkarten->StoreChangesAtExit());
}

void TAP::closeEvent(QCloseEvent* event) {
    // Changes an editor could not store (a full disk, "Nein" in its question) would end with the
    // program: asked once more, and a store that fails keeps the program open.
    // The computer's turn ends here; it goes on if the program stays open.
    session_.SuspendComputer();
    if (!StoreEditorChanges()) {
        session_.ResumeComputer();
        event->ignore();
        return;
    }
    // The application is minimised: the about box and the help window go too.
    HideOwnedWindows();
    hide();
    setWindowState(windowState() | Qt::WindowMinimized);
    SaveSettings();
    event->accept();
    // Closing the main window ends the program, also while the help window is open; hidden
    // already, it would not count as the last window closed.
    QCoreApplication::quit();
}
