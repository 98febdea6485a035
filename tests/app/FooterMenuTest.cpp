// The footer, the popup menu with its shortcuts, the about box and the help window.
#include "AppFixture.h"
#include "GameModelTestAccess.h"
#include "app/Board.h"
#include "app/CommandLine.h"
#include "app/Footer.h"
#include "app/Help.h"
#include "app/Info_Form.h"
#include "app/Main_U.h"
#include "controls/GeminoButton.h"
#include "controls/Label3D.h"
#include "controls/Panel3D.h"
#include "editors/Deck_U.h"
#include "editors/Spiel_U.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Starts each test with one card back and ten faces, just enough for the 20 cards of the starting
// board. More cards need a longer picture list first.
class FooterMenuTest : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override {
        WriteList("DeckImg.lst", 1);
        WriteList("Buchstaben.lst", 10);
        main = &Start().Main();
        footer = main->Footer;
        // Shortcuts reach a window only while it is the active one, so the activation is set by
        // hand.
        QApplication::setActiveWindow(main);
    }

    // Both cards of the first pair a left click finds, and a card of another face.
    std::tuple<int, int, int> PairAndOther() const {
        const auto& cards = main->Session().Game().Cards();
        for (int a = 0; a < 20; ++a)
            for (int b = a + 1; b < 20; ++b)
                if (cards[a] == cards[b])
                    return {a, b, a == 0 ? 1 : 0};
        return {-1, -1, -1};
    }

    void ClickPlace(int place) {
        const QPoint centre = main->Layout.PlaceRect(place).center();
        // The board picks the place under the pointer as last moved, so the move has to come
        // before the click.
        QTest::mouseMove(main->PB, centre);
        QTest::mouseClick(main->PB, Qt::LeftButton, Qt::NoModifier, centre);
    }

    TAP* main = nullptr;
    TFooter* footer = nullptr;
};

TEST_F(FooterMenuTest, ScoresShowTriesAndPairsOfBothPlayers) {
    // The counters are written behind the game's back, so ShowScores() must be called for the
    // footer to take them over.
    GameModelTestAccess::Tries(main->Session().Game())[0] = 3;
    GameModelTestAccess::Pairs(main->Session().Game())[0] = 4;
    GameModelTestAccess::Tries(main->Session().Game())[1] = 7;
    main->ShowScores();
    EXPECT_EQ(footer->PL1->Text().Lines(), (QStringList{"Versuche:", "gefunden:"}));
    // The total is the number of pairs: 20 cards make 10.
    EXPECT_EQ(footer->PL2->Text().Lines(), (QStringList{"3", "4 von 10"}));
    // The right player's numbers are filled in even in a one-player game, where the panel is
    // hidden.
    EXPECT_EQ(footer->PR2->Text().Lines(), (QStringList{"7", "0 von 10"}));
    EXPECT_FALSE(footer->PR1->isVisible()); // one player
}

TEST_F(FooterMenuTest, ColoursFollowTheTurn) {
    const TColor blue = RGBColor(64, 159, 255), red = RGBColor(255, 130, 130);
    const TColor grey = RGBColor(128, 128, 128);
    // Triggering the menu item starts a game of two, with the left player to move.
    main->N2S->trigger();
    EXPECT_TRUE(footer->PR1->isVisible());
    EXPECT_EQ(footer->PL1->FontColor(), blue);
    EXPECT_EQ(footer->PL2->FontColor(), blue);
    EXPECT_EQ(footer->PR1->FontColor(), grey);
    EXPECT_EQ(footer->PR2->FontColor(), grey);

    // A miss of the left player hands the turn to the right player.
    const auto [a, b, other] = PairAndOther();
    ClickPlace(a);
    ClickPlace(other);
    ASSERT_EQ(main->Session().Game().CurrentPlayer(), 1);
    EXPECT_EQ(footer->PL1->FontColor(), grey);
    EXPECT_EQ(footer->PL2->FontColor(), grey);
    EXPECT_EQ(footer->PR1->FontColor(), red);
    EXPECT_EQ(footer->PR2->FontColor(), red);
    (void)b;
}

TEST_F(FooterMenuTest, WinnerMarkerPlaces) {
    main->N2S->trigger();
    // The marker is 50 wide. Left, it starts where the left panel ends, 2 + 185 = 187; right, it
    // starts at 787 and ends where the right panel begins, at 837; in the centre it starts at 487.
    const struct {
        WinnerSide side;
        int x;
    } cases[] = {{WinnerSide::Left, 187},
                 {WinnerSide::Right, 1024 - 2 - 185 - 50},
                 {WinnerSide::Centre, (1024 - 50) / 2}};
    for (const auto& c : cases) {
        // The marker is placed directly, without playing a game to its end for each side.
        main->ShowWinner(c.side);
        EXPECT_EQ(footer->I1->geometry(), QRect(c.x, 2, 50, 51));
        EXPECT_TRUE(footer->I1->isVisible());
    }
    main->NeuesSpiel1Click();
    EXPECT_FALSE(footer->I1->isVisible());
}

TEST_F(FooterMenuTest, FooterLayout) {
    // The footer takes the bottom 55 pixels of a 1024 x 768 window, so it starts at 713.
    EXPECT_EQ(footer->geometry(), QRect(0, 768 - 55, 1024, 55));
    EXPECT_EQ(footer->PL1->geometry(), QRect(2, 2, 185, 51));
    // The coordinates of PL2 and PR2 count from their own panels: 86 + 96 and 89 + 93 both end at
    // 182, inside the panel width of 185.
    EXPECT_EQ(footer->PL2->geometry(), QRect(86, 3, 96, 45));
    EXPECT_EQ(footer->PR1->geometry(), QRect(1024 - 187, 2, 185, 51));
    EXPECT_EQ(footer->PR2->geometry(), QRect(89, 3, 93, 45));
    // Centred in the footer: (1024 - 80) / 2 = 472 across, and (55 - 30) / 2 rounded down to 12.
    EXPECT_EQ(footer->Menu->geometry(), QRect(472, 12, 80, 30));
    EXPECT_EQ(footer->Menu->Caption(), "&Menü");
}

TEST_F(FooterMenuTest, MenuItemsCaptionsShortcutsAndTicks) {
    struct Item {
        QString caption;
        QString shortcut;
    };
    // A separator is listed as "-" whatever its text. The native form of a shortcut goes through
    // Qt's translations, so "Strg" appears only with the German texts loaded.
    auto items = [](QMenu* menu) {
        std::vector<Item> list;
        for (QAction* a : menu->actions())
            list.push_back({a->isSeparator() ? "-" : a->text(),
                            a->shortcut().toString(QKeySequence::NativeText)});
        return list;
    };
    const std::vector<Item> top = items(main->PopupMenu1);
    const std::vector<Item> expected = {{"&Neues Spiel", "Strg+N"},
                                        {"S&teineanzahl", ""},
                                        {"&Spieler", ""},
                                        {"&Bilder", ""},
                                        {"Wegnehmen", "Strg+W"},
                                        {"-", ""},
                                        {"Hilfe", "F1"},
                                        {"&Info", "Strg+I"},
                                        {"-", ""},
                                        {"&Minimieren", "M"},
                                        {"&Beenden", ""}};
    // Has to stop the test on a difference, because the loop uses one index for both lists.
    ASSERT_EQ(top.size(), expected.size());
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(top[i].caption, expected[i].caption) << i;
        EXPECT_EQ(top[i].shortcut, expected[i].shortcut) << i;
    }
    // Submenus are taken by position, with separators counted: 1 is "S&teineanzahl" and 3 is
    // "&Bilder".
    QMenu* counts = main->PopupMenu1->actions()[1]->menu();
    QStringList countItems;
    for (const Item& i : items(counts))
        countItems << i.caption + " " + i.shortcut;
    EXPECT_EQ(countItems, (QStringList{"20 Strg+F2", "40 Strg+F4", "60 Strg+F6", "80 Strg+F8",
                                       "100 Strg+F10"}));
    QStringList pictureItems;
    for (const Item& i : items(main->PopupMenu1->actions()[3]->menu()))
        pictureItems << i.caption + " " + i.shortcut;
    // The last entry ends in a space because the item has no shortcut to follow it.
    EXPECT_EQ(pictureItems,
              (QStringList{"&Deckblatt bearbeiten Strg+D", "&Spielkarten bearbeiten Strg+S",
                           "Spielkarten &mischen Strg+M", "&Automischen der Karten "}));
    // Radio marks and ticks are set by the program.
    EXPECT_TRUE(main->N201->isChecked());
    EXPECT_TRUE(main->N1S->isChecked());
    // The first and the last count share one exclusive group, so ticking one count clears the one
    // before.
    EXPECT_EQ(main->N201->actionGroup(), main->N1001->actionGroup());
    EXPECT_TRUE(main->N201->actionGroup()->isExclusive());
    // 40 cards need 20 faces, and the list from SetUp has only ten.
    main->Session().FacePictures() = AppFixture::Pictures(20);
    main->N401->trigger();
    EXPECT_TRUE(main->N401->isChecked());
    EXPECT_FALSE(main->N201->isChecked());
}

TEST_F(FooterMenuTest, ShortcutsWorkWhileTheMainWindowIsActive) {
    // Strg+F2 with nine pictures: refused, the board stays.
    main->Session().FacePictures() = AppFixture::Pictures(9);
    // Set on the model itself, so that going to 20 cards is a real change. That needs ten
    // pictures, one more than there are.
    main->Session().Game().SetCardCount(40);
    // A copy, not a reference: a reference would follow a new deal and the comparison below could
    // not fail.
    const auto cardsBefore = main->Session().Game().Cards();
    QTest::keyClick(main, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(dialogs.Texts(), QStringList{"Sie haben nicht genug Spielkarten!"});
    EXPECT_EQ(main->Session().Game().Cards(), cardsBefore);

    // F2 in a one-player game does nothing, F3 switches to two.
    GameModelTestAccess::Tries(main->Session().Game())[0] = 5;
    // The five tries serve as a mark: a new game would set them back to 0, as F3 does below.
    QTest::keyClick(main, Qt::Key_F2);
    EXPECT_EQ(main->Session().Game().Tries(0), 5);
    QTest::keyClick(main, Qt::Key_F3);
    EXPECT_EQ(main->Session().Game().PlayerCount(), 2);
    EXPECT_EQ(main->Session().Game().Tries(0), 0);

    // Strg+W toggles "Wegnehmen".
    QTest::keyClick(main, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(main->Session().Game().RemovePairs());
    EXPECT_TRUE(main->Wegnehmen1->isChecked());
    QTest::keyClick(main, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(main->Session().Game().RemovePairs());
}

TEST_F(FooterMenuTest, StrgMShufflesAndMMinimises) {
    // With 40 pictures of different colours, a shuffle that happens to give the old order is as
    // good as impossible. One pixel of each is read, so 4 x 4 is large enough.
    main->Session().FacePictures() = AppFixture::Pictures(40, 4, 4);
    auto order = [this] {
        std::vector<QRgb> colours;
        for (const QImage& p : main->Session().FacePictures())
            colours.push_back(p.pixel(0, 0));
        return colours;
    };
    const auto before = order();
    QTest::keyClick(main, Qt::Key_M, Qt::ControlModifier);
    EXPECT_NE(order(), before);
    // "M" alone is a shortcut too, and Strg+M must not set it off.
    EXPECT_FALSE(main->isMinimized());
    QTest::keyClick(main, Qt::Key_M);
    // The window state is a set of flags, so only the minimised bit is tested.
    EXPECT_TRUE(main->windowState() & Qt::WindowMinimized);
}

TEST_F(FooterMenuTest, AboutBoxClosesOnClickIntoItOrIntoTheMainWindowOrAKeyThere) {
    TInfo& info = program->Info();
    main->Info1Click();
    EXPECT_TRUE(info.isVisible());
    EXPECT_EQ(info.size(), QSize(489, 401));

    // A key pressed in the about box itself does not close it.
    QTest::keyClick(&info, Qt::Key_A);
    EXPECT_TRUE(info.isVisible());

    // A click on the logo or on the version closes it.
    for (QWidget* part : {static_cast<QWidget*>(info.Image1), static_cast<QWidget*>(info.Ver)}) {
        // The box is opened anew in each round, since the click of the round before has closed it.
        main->Info1Click();
        QTest::mouseClick(part, Qt::LeftButton);
        EXPECT_FALSE(info.isVisible());
    }

    // A key in the main window closes it.
    main->Info1Click();
    QTest::keyClick(main, Qt::Key_A);
    EXPECT_FALSE(info.isVisible());

    // A click on a card picks it and closes the box.
    main->Info1Click();
    // The click is not used up by closing the box: it still reaches the board, as the pick below
    // shows.
    ClickPlace(3);
    EXPECT_FALSE(info.isVisible());
    EXPECT_EQ(main->Session().Game().FirstPick(), 3);

    // A click on a score panel closes it too.
    main->Info1Click();
    QTest::mouseClick(footer->PL2, Qt::LeftButton);
    EXPECT_FALSE(info.isVisible());
}

TEST_F(FooterMenuTest, VersionCaptionShowsFourNumbers) {
    EXPECT_EQ(VersionCaption(2, 1, 0, 7), "Version:   2.1.0.7");
    // The build's version as "--version" prints it: "Gemino 1.0.0.1".
    const QString version = QString::fromStdString(VersionText()).trimmed().section(' ', 1);
    // Three dots make four numbers. The program name before the first space has been cut off
    // above.
    ASSERT_EQ(version.count('.'), 3) << version.toStdString();
    EXPECT_EQ(program->Info().Ver->Caption(), "Version:   " + version);
    EXPECT_EQ(program->Info().Label3D1->Caption(), "Gemino");
}

TEST_F(FooterMenuTest, HelpShowsTheManualOrNamesTheMissingFile) {
    main->HilfeExecute();
    EXPECT_EQ(dialogs.Texts(),
              QStringList{"Die Hilfedatei " + appDir + "GEMINO.HLP konnte nicht gefunden werden!"});
    // The file is made while the program runs, so the second call finds it only because the folder
    // is looked at on each call.
    QFile help(appDir + "GEMINO.HLP");
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    // The content is HTML in spite of the file's ending. The browser's plain text drops the tags,
    // so it starts with the heading.
    help.write("<html><body><h1>Inhalt</h1><p>Spielregeln</p></body></html>");
    // Closed first, so that the text is on disk before the program reads it.
    help.close();
    main->HilfeExecute();
    // The window pointer is used right below, so a null one must end the test here.
    ASSERT_NE(main->HelpWindow, nullptr);
    EXPECT_TRUE(main->HelpWindow->isVisible());
    EXPECT_TRUE(main->HelpWindow->Browser->toPlainText().startsWith("Inhalt"));
    main->HelpWindow->close();
}

} // namespace

namespace {

TEST_F(FooterMenuTest, EditorsOpenModally) {
    const struct {
        Qt::Key key;
        QDialog* editor;
        QString title;
    } cases[] = {{Qt::Key_D, &program->Deckkarten(), "neues Deckblatt auswählen"},
                 {Qt::Key_S, &program->Spielkarten(), "Spielkarten bearbeiten"}};
    for (const auto& c : cases) {
        bool seenModal = false;
        // The key click below does not return while the modal dialog is open. The look at the
        // dialog is therefore queued beforehand and runs inside the dialog's own event loop.
        QTimer::singleShot(0, c.editor, [&] {
            seenModal = c.editor->isVisible() && c.editor->isModal();
            // Ends the dialog's loop; without it the key click would never come back.
            c.editor->reject();
        });
        // Closing a dialog hands the activation back through the window system; none runs here.
        QApplication::setActiveWindow(main);
        QTest::keyClick(main, c.key, Qt::ControlModifier);
        // Stays false if the shortcut opened nothing, or opened the editor without making it
        // modal.
        EXPECT_TRUE(seenModal) << c.title.toStdString();
        EXPECT_EQ(c.editor->windowTitle(), c.title);
        EXPECT_EQ(c.editor->size(), QSize(652, 473));
        EXPECT_FALSE(c.editor->isVisible());
    }
}

} // namespace
