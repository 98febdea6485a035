// The main window's popup menu: every command with its shortcut, tag and radio group.
#include "app/Main_U.h"

#include "app/Help.h"
#include "app/Info_Form.h"
#include "editors/Deck_U.h"
#include "editors/Spiel_U.h"
#include "game/CardCounts.h"
#include "platform/Dialogs.h"
#include "session/GameSession.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>
#include <vector>

namespace {

// Without a shortcut argument the key sequence is empty and the item is reached through the menu
// alone.
QAction* AddItem(QWidget* window, QMenu* menu, const QString& caption,
                 const QKeySequence& shortcut = {}) {
    QAction* item = menu->addAction(caption);
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::WindowShortcut);
    // The window holds the action too, so its shortcut works while the menu is closed.
    window->addAction(item);
    return item;
}

// The tag travels in the action's data: the click handlers read it back as a number, and
// SettingsChanged compares the card count items' tags with the game's count. The group is
// exclusive by Qt's default, so ticking one item unticks the others.
QAction* AddRadioItem(QWidget* window, QMenu* menu, QActionGroup* group, const QString& caption,
                      const QKeySequence& shortcut, int tag) {
    QAction* item = AddItem(window, menu, caption, shortcut);
    item->setCheckable(true);
    item->setData(tag);
    group->addAction(item);
    return item;
}

} // namespace

// Has to run before the first SettingsChanged, which uses the item pointers set here without a
// null check, and before the footer's button is given PopupMenu1.
void TAP::BuildMenu() {
    PopupMenu1 = new QMenu(this);
    QMenu* menu = PopupMenu1;

    connect(AddItem(this, menu, QStringLiteral("&Neues Spiel"), QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { NeuesSpiel1Click(); });

    QMenu* counts = menu->addMenu(QStringLiteral("S&teineanzahl"));
    auto* countGroup = new QActionGroup(this);
    // Strg+F2, Strg+F4, ... for the counts from the smallest up.
    std::vector<QAction*> countItems;
    for (size_t i = 0; i < CardCountGrids.size(); ++i) {
        const int count = CardCountGrids[i].cards;
        // Qt numbers the function keys consecutively, so a step of two gives F2 for i = 0, F4 for
        // i = 1 and F10 for i = 4.
        const auto key = static_cast<Qt::Key>(Qt::Key_F2 + 2 * static_cast<int>(i));
        countItems.push_back(AddRadioItem(this, counts, countGroup, QString::number(count),
                                          QKeySequence(Qt::CTRL | key), count));
    }
    // These indexes need at least five entries in CardCountGrids. SettingsChanged reaches the
    // whole group through N201, so a further count would be ticked correctly without a pointer of
    // its own.
    N201 = countItems[0];
    N401 = countItems[1];
    N601 = countItems[2];
    N801 = countItems[3];
    N1001 = countItems[4];
    // The triggered signal comes from a user's choice and not from setChecked, so the ticks set by
    // SettingsChanged do not start these handlers again.
    for (QAction* item : countGroup->actions())
        connect(item, &QAction::triggered, this, [this, item] { NClick(item); });

    QMenu* players = menu->addMenu(QStringLiteral("&Spieler"));
    auto* playerGroup = new QActionGroup(this);
    N1S = AddRadioItem(this, players, playerGroup, "1 Spieler", QKeySequence(Qt::Key_F2), 1);
    N2S = AddRadioItem(this, players, playerGroup, "2 Spieler", QKeySequence(Qt::Key_F3), 2);
    // This loop has to run before the computer items join the group. Otherwise they would be
    // connected to N1SClick too, which would take their strength for a number of players.
    for (QAction* item : playerGroup->actions())
        connect(item, &QAction::triggered, this, [this, item] { N1SClick(item); });
    players->addSeparator();
    // The computer as the right player; the tag is its strength.
    const std::pair<const char*, Qt::Key> computers[] = {
        {"Gegen den Computer (&leicht)", Qt::Key_F4},
        {"Gegen den Computer (&mittel)", Qt::Key_F5},
        {"Gegen den Computer (&schwer)", Qt::Key_F6}};
    // The strength runs from 1 because SettingsChanged uses 0 for no computer; the arrays are
    // indexed one lower. For example, strength 2 takes computers[1], gets F5 and tag 2, and is
    // stored in NComputer[1], and its click ends in ChoosePlayers(2, 2).
    for (int strength = 1; strength <= 3; ++strength) {
        const auto& [caption, key] = computers[strength - 1];
        QAction* item = AddRadioItem(this, players, playerGroup, QString::fromUtf8(caption),
                                     QKeySequence(key), strength);
        NComputer[strength - 1] = item;
        connect(item, &QAction::triggered, this, [this, item] { ComputerClick(item); });
    }

    QMenu* pictures = menu->addMenu(QStringLiteral("&Bilder"));
    connect(AddItem(this, pictures, QStringLiteral("&Deckblatt bearbeiten"),
                    QKeySequence(Qt::CTRL | Qt::Key_D)),
            &QAction::triggered, this, [this] { Deckblattauswhlen1Click(); });
    connect(AddItem(this, pictures, QStringLiteral("&Spielkarten bearbeiten"),
                    QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, [this] { Spielkartenhinzufgen1Click(); });
    connect(AddItem(this, pictures, QStringLiteral("Spielkarten &mischen"),
                    QKeySequence(Qt::CTRL | Qt::Key_M)),
            &QAction::triggered, this, [this] { Spielkartenmischen1Click(); });
    Automischen1 = AddItem(this, pictures, QStringLiteral("&Automischen der Karten"));
    // A checkable action changes its tick before it sends triggered, so the handler can read the
    // new value from the item.
    Automischen1->setCheckable(true);
    connect(Automischen1, &QAction::triggered, this, [this] { Automischen1Click(); });

    Wegnehmen1 =
        AddItem(this, menu, QStringLiteral("Wegnehmen"), QKeySequence(Qt::CTRL | Qt::Key_W));
    Wegnehmen1->setCheckable(true);
    // The tick follows the option, which the handler sets.
    connect(Wegnehmen1, &QAction::triggered, this, [this] { Wegnehmen1Click(); });

    menu->addSeparator();
    Hilfe = AddItem(this, menu, QStringLiteral("Hilfe"), QKeySequence(Qt::Key_F1));
    connect(Hilfe, &QAction::triggered, this, [this] { HilfeExecute(); });
    connect(AddItem(this, menu, QStringLiteral("&Info"), QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, this, [this] { Info1Click(); });
    menu->addSeparator();
    Minimieren = AddItem(this, menu, QStringLiteral("&Minimieren"), QKeySequence(Qt::Key_M));
    connect(Minimieren, &QAction::triggered, this, [this] { MinimierenExecute(); });
    connect(AddItem(this, menu, QStringLiteral("&Beenden")), &QAction::triggered, this,
            [this] { Beenden1Click(); });
}

// Deckkarten stays null until SetWindows is called, and the command does nothing until then.
void TAP::Deckblattauswhlen1Click() {
    if (!Deckkarten)
        return;
    // The computer does not play while an editor changes its cards.
    session_.SuspendComputer();
    // exec() runs its own event loop and returns when the editor closes, so the computer stays
    // suspended for the whole time the editor is open.
    Deckkarten->exec();
    session_.ResumeComputer();
}

void TAP::Spielkartenhinzufgen1Click() {
    if (!Spielkarten)
        return;
    // Suspend and resume have to stay paired around exec(); a return between them would leave the
    // computer suspended.
    session_.SuspendComputer();
    Spielkarten->exec();
    session_.ResumeComputer();
}

void TAP::MinimierenExecute() {
    // The windows are added to the list, not put in its place: one that is already hidden is not
    // returned again, so a second call must keep the earlier entries. changeEvent empties the list
    // when the main window comes back.
    for (const QPointer<QWidget>& window : HideOwnedWindows())
        minimisedWith_.push_back(window);
    showMinimized();
}

void TAP::Info1Click() {
    if (Info)
        Info->show();
}

void TAP::HilfeExecute() {
    const QString& path = Paths.helpFile;
    // Checked on every call and before the window is made; a folder at that path counts as missing
    // too.
    if (!QFileInfo(path).isFile()) {
        dialogs_.Message(MsgKind::Error,
                         "Die Hilfedatei " + path + " konnte nicht gefunden werden!", mbOK);
        return;
    }
    // Made on the first request and reused afterwards. The main window is its parent and deletes
    // it; HelpWindow is a plain pointer, so the help window must not be deleted earlier without
    // resetting it.
    if (!HelpWindow)
        HelpWindow = new THelp(this);
    HelpWindow->ShowContents(path);
}
