// The program's manners around its windows: list paths that are folders, the start-up window on
// top, the keyboard back after every dialog, minimising with the about box and help window,
// and which clicks and keys close the about box.
#include "AppFixture.h"
#include "GameModelTestAccess.h"
#include "app/Board.h"
#include "app/Footer.h"
#include "app/Help.h"
#include "app/Info_Form.h"
#include "app/Main_U.h"
#include "app/Splash_U.h"
#include "controls/GeminoButton.h"
#include "controls/Label3D.h"
#include "controls/Panel3D.h"
#include "editors/Deck_U.h"
#include "editors/Spiel_U.h"
#include "piclist/StartupLoaders.h"
#include "platform/QtDialogs.h"

#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

class PolishTest : public ::testing::Test, public AppFixture {
protected:
    // Both lists present, the game dealt, the main window active with the keyboard on the menu
    // button (its only control that takes the focus).
    TAP& StartWithLists() {
        WriteList("DeckImg.lst", 1);
        WriteList("Buchstaben.lst", 10);
        TAP& main = Start().Main();
        Activate(main);
        return main;
    }

    static void Activate(QWidget& window) {
        window.activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &window);
    }

    // A key as the window system delivers it: to the focused control, shortcuts first.
    static void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }

    // Closes the next modal dialog as soon as it shows, noting which one it was.
    static void CloseNextDialog(QWidget** seen = nullptr) {
        QTimer::singleShot(0, [seen] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (seen)
                *seen = dialog;
            if (dialog)
                dialog->done(QDialog::Rejected);
        });
    }

    void WriteHelp() {
        QFile help(appDir + "GEMINO.HLP");
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write("<html><body><h1>Inhalt</h1></body></html>");
    }
};

TEST(ListFolderTest, AFolderInPlaceOfAListFileIsNotFound) {
    AppFixture fixture;
    const QString listen = fixture.appDir + "Listen/";
    ASSERT_TRUE(QDir(listen).mkdir("DeckImg.lst"));
    ASSERT_TRUE(QDir(listen).mkdir("Buchstaben.lst"));
    struct Case {
        const char* name;
        QString deckFile, spielFile;
    };
    const Case cases[] = {
        // What an empty name after "Listen" would give.
        {"the list folder itself", listen, listen},
        {"folders named like the lists", listen + "DeckImg.lst", listen + "Buchstaben.lst"},
    };
    for (const Case& c : cases) {
        FakeDialogs dialogs;
        TSplash splash;
        PictureList backs, faces;
        LoadDeckList(c.deckFile, backs, splash, dialogs);
        LoadFaceList(c.spielFile, faces, 20, splash, dialogs);
        EXPECT_EQ(dialogs.Texts(),
                  (QStringList{"Die Datei " + c.deckFile + " konnte nicht gefunden werden",
                               "Die Datei " + c.spielFile + " konnte nicht gefunden werden!"}))
            << c.name;
        EXPECT_EQ(dialogs.messages.at(0).kind, MsgKind::Error) << c.name;
        EXPECT_EQ(splash.Position(), 0) << c.name;
    }
    // At start-up, folders named like the default lists are reported as missing lists.
    fixture.Start();
    EXPECT_EQ(
        fixture.dialogs.Texts(),
        (QStringList{"Die Datei " + listen + "DeckImg.lst konnte nicht gefunden werden",
                     "Die Datei " + listen + "Buchstaben.lst konnte nicht gefunden werden!"}));
}

// Records the raises of the start-up window and the message boxes in one sequence.
class RaiseLog : public QObject {
public:
    QStringList steps;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ZOrderChange)
            steps << "raise";
        return false;
    }
};

class LoggingDialogs : public FakeDialogs {
public:
    explicit LoggingDialogs(QStringList& steps) : steps_(steps) {}
    MsgButton Message(MsgKind kind, const QString& text, MsgButtons buttons) override {
        steps_ << "message " + text;
        return FakeDialogs::Message(kind, text, buttons);
    }

private:
    QStringList& steps_;
};

TEST_F(PolishTest, StartupWindowIsRaisedOverTheMainWindowAndAfterEachMessageBox) {
    TAP& main = Start().Main(); // no lists: two not-found messages
    TSplash splash;
    splash.show();
    RaiseLog log;
    splash.installEventFilter(&log);
    LoggingDialogs logging(log.steps);
    RunStartup(splash, main.Session(), logging);
    const QString listen = appDir + "Listen/";
    EXPECT_EQ(
        log.steps,
        (QStringList{
            "raise", "message Die Datei " + listen + "DeckImg.lst konnte nicht gefunden werden",
            "raise", "message Die Datei " + listen + "Buchstaben.lst konnte nicht gefunden werden!",
            "raise"}));
    dialogs.messages.clear();
}

TEST_F(PolishTest, EveryDialogGivesTheKeyboardBackToTheWindowThatHadIt) {
    QtDialogs qtDialogs;
    const std::pair<const char*, std::function<void()>> dialogCalls[] = {
        {"message box", [&] { qtDialogs.Message(MsgKind::Confirmation, "Frage?", mbYes | mbNo); }},
        {"open", [&] { qtDialogs.OpenFile({}); }},
        {"save", [&] { qtDialogs.SaveFile({}); }},
        {"pictures", [&] { qtDialogs.OpenPictures({}); }},
    };
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    for (const auto& [name, call] : dialogCalls) {
        Activate(owner);
        QWidget* seen = nullptr;
        CloseNextDialog(&seen);
        call();
        QApplication::processEvents();
        EXPECT_NE(seen, nullptr) << name;
        EXPECT_EQ(QApplication::activeWindow(), &owner) << name;
    }
}

TEST_F(PolishTest, ShortcutsWorkRightAfterAnEditorOrTheAboutBoxCloses) {
    TAP& main = StartWithLists();
    // Strg+S opens the card-face editor, Escape-like rejection closes it, and Strg+D at once
    // opens the card-back editor: no click in between.
    QWidget* first = nullptr;
    CloseNextDialog(&first);
    QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(first, &program->Spielkarten());
    QWidget* second = nullptr;
    CloseNextDialog(&second);
    QTest::keyClick(&main, Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(second, &program->Deckkarten());

    // The about box takes the keyboard when shown; a click into it closes it and F3 then works.
    TInfo& info = program->Info();
    main.Info1Click();
    Activate(info);
    QTest::mouseClick(info.Ver, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(info.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), &main);
    QTest::keyClick(&main, Qt::Key_F3);
    EXPECT_EQ(main.Session().Game().PlayerCount(), 2);
}

TEST_F(PolishTest, MinimisingTakesTheAboutBoxAndTheHelpWindowAlong) {
    TAP& main = StartWithLists();
    WriteHelp();
    TInfo& info = program->Info();
    main.Info1Click();
    main.HilfeExecute();
    ASSERT_NE(main.HelpWindow, nullptr);
    Activate(main);
    main.Footer->Menu->setFocus();
    Key(Qt::Key_M);
    EXPECT_TRUE(main.isMinimized());
    EXPECT_FALSE(info.isVisible());
    EXPECT_FALSE(main.HelpWindow->isVisible());

    // Brought back (from the task bar), the main window brings both along.
    main.showNormal();
    EXPECT_TRUE(info.isVisible());
    EXPECT_TRUE(main.HelpWindow->isVisible());

    // Closing the program minimises it too: both go.
    main.close();
    EXPECT_FALSE(info.isVisible());
    EXPECT_FALSE(main.HelpWindow->isVisible());
}

TEST_F(PolishTest, OnlyALeftClickClosesTheAboutBox) {
    TAP& main = StartWithLists();
    TInfo& info = program->Info();
    struct Target {
        const char* name;
        QWidget* widget;
        QPoint at;
    };
    const Target targets[] = {{"board", main.PB, QPoint(5, 300)},
                              {"footer", main.Footer, QPoint(300, 5)},
                              {"score panel", main.Footer->PL2, QPoint(10, 10)},
                              {"about box", info.Ver, QPoint(10, 10)},
                              {"logo", info.Image1, QPoint(10, 10)}};
    for (const Target& t : targets)
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::LeftButton}) {
            main.Info1Click();
            QTest::mouseClick(t.widget, button, Qt::NoModifier, t.at);
            EXPECT_EQ(info.isVisible(), button != Qt::LeftButton)
                << t.name << ", button " << int(button);
        }
}

TEST_F(PolishTest, AShortcutRunsItsCommandAndOnlyACharacterKeyClosesTheAboutBox) {
    TAP& main = StartWithLists();
    TInfo& info = program->Info();
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> ran; // the command's effect, checked after the key
        bool stays;
    };
    const Case cases[] = {
        {"Strg+N", Qt::Key_N, Qt::ControlModifier,
         [&] { return main.Session().Game().Tries(0) == 0; }, true},
        {"Strg+W", Qt::Key_W, Qt::ControlModifier,
         [&] { return main.Session().Game().RemovePairs(); }, true},
        {"Strg+I", Qt::Key_I, Qt::ControlModifier, [&] { return info.isVisible(); }, true},
        // The box goes with the minimised application and comes back with it.
        {"M", Qt::Key_M, Qt::NoModifier, [&] { return main.isMinimized(); }, true},
        // A plain character runs no command.
        {"a", Qt::Key_A, Qt::NoModifier,
         [&] { return main.Session().Game().Tries(0) == 5 && !main.isMinimized(); }, false},
    };
    for (const Case& c : cases) {
        GameModelTestAccess::Tries(main.Session().Game())[0] = 5;
        main.Session().Game().SetRemovePairs(false);
        main.Info1Click();
        Activate(main);
        main.Footer->Menu->setFocus();
        Key(c.key, c.modifiers);
        EXPECT_TRUE(c.ran()) << c.name;
        if (main.isMinimized())
            main.showNormal();
        EXPECT_EQ(info.isVisible(), c.stays) << c.name;
        info.hide();
    }
}

} // namespace
