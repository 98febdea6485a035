// What happens when the program's other windows go: the keyboard comes back to the main window
// after the help window, and a minimised editor comes back with the game behind it.
#include "AppFixture.h"
#include "app/Footer.h"
#include "app/Help.h"
#include "app/Main_U.h"
#include "controls/GeminoButton.h"
#include "editors/Deck_U.h"
#include "editors/Spiel_U.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class WindowReturnTest : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override {
        WriteList("DeckImg.lst", 1);
        WriteList("Buchstaben.lst", 10);
        QFile help(appDir + "GEMINO.HLP");
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("<html><body><h1>Inhalt</h1></body></html>");
        help.close();
        main = &Start().Main();
        main->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), main);
    }

    // A key as the window system delivers it: to the focused control of the active window.
    static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }

    TAP* main = nullptr;
};

TEST_F(WindowReturnTest, AfterF1AndEscapeInTheHelpWindowTheShortcutsWorkAtOnce) {
    Key(Qt::Key_F1);
    QApplication::processEvents();
    ASSERT_NE(main->HelpWindow, nullptr);
    ASSERT_TRUE(main->HelpWindow->isVisible());
    ASSERT_EQ(QApplication::activeWindow(), main->HelpWindow);
    Key(Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(main->HelpWindow->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), main);
    // F3 without a click in between.
    Key(Qt::Key_F3);
    EXPECT_EQ(main->Session().Game().PlayerCount(), 2);
    // The help window closed by its close box gives the keyboard back as well.
    Key(Qt::Key_F1);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), main->HelpWindow);
    main->HelpWindow->close();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), main);
}

TEST_F(WindowReturnTest, AMinimisedEditorComesBackAtOnceAndTheGameWithIt) {
    const struct {
        const char* name;
        QDialog* editor;
        bool gameToo; // the window manager minimises the whole family
    } cases[] = {{"card faces", &program->Spielkarten(), false},
                 {"card backs", &program->Deckkarten(), false},
                 {"card faces with the game", &program->Spielkarten(), true},
                 {"card backs with the game", &program->Deckkarten(), true}};
    for (const auto& c : cases) {
        bool restored = false;
        bool gameRestored = false;
        QTimer::singleShot(0, c.editor, [&] {
            if (c.gameToo)
                main->setWindowState(main->windowState() | Qt::WindowMinimized);
            c.editor->setWindowState(c.editor->windowState() | Qt::WindowMinimized);
            // Give the editor's answer its turn, then look and close.
            QTimer::singleShot(50, c.editor, [&] {
                restored = c.editor->isVisible() && !c.editor->isMinimized();
                gameRestored = !main->isMinimized();
                c.editor->reject();
            });
        });
        c.editor->exec();
        EXPECT_TRUE(restored) << c.name;
        EXPECT_TRUE(gameRestored) << c.name;
        EXPECT_FALSE(main->isMinimized()) << c.name;
        main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
    }
    // Closed, the editor leaves the game's own minimising alone: M still minimises it.
    main->activateWindow();
    QApplication::processEvents();
    main->Footer->Menu->setFocus();
    Key(Qt::Key_M);
    QApplication::processEvents();
    QTest::qWait(20);
    EXPECT_TRUE(main->isMinimized());
}

TEST_F(WindowReturnTest, TheEditorsAreDialogsWithOnlyACloseBox) {
    for (QDialog* editor : {static_cast<QDialog*>(&program->Spielkarten()),
                            static_cast<QDialog*>(&program->Deckkarten())}) {
        const Qt::WindowFlags flags = editor->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(editor->parentWidget(), main) << "transient for the game";
        EXPECT_EQ(editor->minimumSize(), editor->maximumSize()) << "a fixed size";
    }
}

} // namespace
