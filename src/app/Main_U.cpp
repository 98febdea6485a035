// The main window: construction, the game's view, the settings at shutdown, clicks and keys.
#include "Main_U.h"

#include "Board.h"
#include "Deck_U.h"
#include "Dialogs.h"
#include "Errors.h"
#include "Footer.h"
#include "GeminoButton.h"
#include "Help.h"
#include "Info_Form.h"
#include "Panel3D.h"
#include "Settings.h"
#include "Spiel_U.h"

#include <QAction>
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

TAP::TAP(const QString& appDir, Dialogs& dialogs, Clock clock, QWidget* parent)
    : TAP(PortablePaths(appDir), dialogs, std::move(clock), parent) {}

TAP::TAP(const ProgramPaths& paths, Dialogs& dialogs, Clock clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), AppDir(paths.appDir), Paths(paths),
      DeckFile(paths.listDir + DefaultDeckFile), SpielFile(paths.listDir + DefaultSpielFile),
      Game(*this, Rng, std::move(clock)), dialogs_(dialogs) {
    setWindowTitle(QStringLiteral("Gemino"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, BoardColor);
    setPalette(pal);

    // Covers the primary screen; the board and the footer keep the sizes derived from it.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    setGeometry(screen);
    PB = new TBoard(*this, this);
    PB->setGeometry(PanelBorder, PanelBorder, screen.width() - 2 * PanelBorder,
                    screen.height() - FooterHeight - 2 * PanelBorder);
    Footer = new TFooter(*this, this);
    Footer->setGeometry(0, screen.height() - FooterHeight, screen.width(), FooterHeight);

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
}

TAP::~TAP() = default;

GameLinks TAP::EditorLinks() {
    return {FacePictures,
            DeckPictures,
            SpielFile,
            DeckFile,
            DeckIndex,
            [this] { return Game.CardCount; },
            [this] { RedrawFaceUp(); },
            [this] { ClearFacePictures(); },
            [this] { MakeBackTile(); },
            [this] { RepaintBoard(); }};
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

void TAP::TickCardCount() {
    const std::pair<int, QAction*> items[] = {
        {20, N201}, {40, N401}, {60, N601}, {80, N801}, {100, N1001}};
    for (const auto& [count, item] : items)
        item->setChecked(count == Game.CardCount);
}

void TAP::TickPlayerCount() {
    N1S->setChecked(Game.PlayerCount == 1);
    N2S->setChecked(Game.PlayerCount != 1);
}

void TAP::ShowScores() {
    Footer->ShowScores();
}

void TAP::SetUpFooter() {
    Footer->SetUp();
    TickPlayerCount();
    Wegnehmen1->setChecked(Game.RemovePairs);
}

void TAP::ShowWinner(WinnerSide side) {
    Footer->ShowWinner(side);
}

void TAP::SetRemovePairsTick(bool on) {
    Wegnehmen1->setChecked(on);
}

void TAP::ChangeGrid() {
    SetGridSize();
    MakeBackTile();
    MakeFaceTile();
    MakeEmptyTile();
}

bool TAP::AskYesNo(const std::string& question) {
    return dialogs_.Message(MsgKind::Confirmation, QString::fromStdString(question),
                            mbYes | mbNo) == mbYes;
}

void TAP::ShowError(const std::string& text) {
    dialogs_.Message(MsgKind::Error, QString::fromStdString(text), mbOK);
}

bool TAP::AutoShuffle() const {
    return Automischen1->isChecked();
}

void TAP::ShuffleFacePictures() {
    if (Spielkarten)
        Spielkarten->Button2Click();
}

void TAP::NClick(QAction* item) {
    Game.NClick(item->data().toInt());
    // Radio items are ticked by the program alone: a refused count keeps the old tick.
    TickCardCount();
}

void TAP::N1SClick(QAction* item) {
    Game.N1SClick(item->data().toInt());
    TickPlayerCount();
}

void TAP::Spielkartenmischen1Click() {
    ShuffleFacePictures();
}

void TAP::SaveSettings() {
    SettingsValues values;
    values.listDir = Paths.listDir;
    values.deckFile = DeckFile;
    values.spielFile = SpielFile;
    values.deckIndex = DeckIndex;
    values.cardCount = Game.CardCount;
    values.playerCount = Game.PlayerCount;
    values.removePairs = Game.RemovePairs;
    values.autoShuffle = Automischen1->isChecked();
    values.deckAutoSave = Deckkarten ? Deckkarten->CB_Auto->isChecked() : true;
    try {
        ::SaveSettings(Paths.settingsDir, values);
    } catch (const EStreamError& error) {
        // The second line says why: a full disk, or a FIFO or folder of that name, say.
        dialogs_.Message(MsgKind::Error,
                         "Die Einstellungen konnten nicht in " + Paths.settingsDir +
                             SettingsFileName + " gespeichert werden!\n" +
                             QString::fromUtf8(error.what()),
                         mbOK);
    }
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
    if (!StoreEditorChanges()) {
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
