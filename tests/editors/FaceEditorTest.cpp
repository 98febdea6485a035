/*
 * Drives the card face editor through its button handlers and checks what a command leaves behind
 * in the picture list, the Changed flag, the widgets and the recorded dialogs. A test fills faces,
 * queues the answers the command will ask for and only then runs it, because the handler takes its
 * answers while it runs. The questions and file requests are read back afterwards from
 * dialogs.messages and dialogs.fileRequests. faceUpRedraws counts the redraws requested for the
 * face-up cards. The last tests compare fixed geometry and single pixels instead of running
 * commands.
 */
#include "EditorFixture.h"
#include "editors/BevelPanel.h"
#include "editors/Spiel_U.h"
#include "platform/Colors.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <memory>
#include <sys/stat.h>

namespace {

// Compared as a whole with the text shown, so the line break inside it counts too.
const QString SaveQuestion =
    QStringLiteral("Sie haben die Spielbilder geändert,\nWollen Sie speichern?");
const QString LimitMessage = QStringLiteral("Es sind maximal 100 Bilder in der Liste erlaubt");

// The second base supplies the session, the scripted dialogs, the temporary folder and the lists
// the tests work on.
class FaceEditorTest : public ::testing::Test, public EditorFixture {
protected:
    void SetUp() override {
        editor = std::make_unique<TSpielkarten>(session, dialogs);
        // The window has to be visible: isVisible() of Pan1 or Pan2 is false for as long as their
        // window is hidden.
        editor->show();
    }

    // Runs "&Hinzufügen" with the files as the dialog's answer.
    void Add(const QStringList& files) {
        // The answer goes in before the click, which asks for it at once. An empty list stands for
        // a cancelled dialog.
        dialogs.AnswerPictures(files);
        editor->Button3Click();
    }

    // As a member of the derived class it is destroyed before the base that holds the session and
    // dialogs it was built with.
    std::unique_ptr<TSpielkarten> editor;
};

TEST_F(FaceEditorTest, AddingStopsAtTheLimitOf100) {
    struct Case {
        int before;
        int chosen;
        int added;
    };
    // 98 + 5 passes the limit, so two fit and the message comes. 100 + 3 adds nothing but still
    // warns. 90 + 10 lands exactly on 100 and stays silent.
    for (const Case c : {Case{98, 5, 2}, Case{100, 3, 0}, Case{90, 10, 10}}) {
        SCOPED_TRACE(c.before);
        faces = Pictures(c.before);
        // One editor serves the three cases, so messages and the flag are reset here; the redraw
        // counter runs on and is compared by difference.
        dialogs.messages.clear();
        editor->Changed = false;
        const int redrawsBefore = faceUpRedraws;
        Add(PictureFiles(c.chosen));

        EXPECT_EQ(faces.Count(), c.before + c.added);
        const bool overLimit = c.before + c.chosen > 100;
        EXPECT_EQ(dialogs.Texts(), overLimit ? QStringList{LimitMessage} : QStringList{});
        if (overLimit) {
            EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Information);
        }
        // The bar keeps the number of chosen files as its maximum, even when the limit cut it.
        EXPECT_EQ(editor->ProgBar->maximum(), c.chosen);
        EXPECT_EQ(editor->ProgBar->value(), c.added);
        // Holds for the full list as well: with 100 pictures and none added, the command still
        // counts as a change and still asks for one redraw.
        EXPECT_TRUE(editor->Changed);
        EXPECT_EQ(faceUpRedraws, redrawsBefore + 1);
        EXPECT_EQ(editor->LAnz->text(), QString::number(faces.Count()));
        // Pan1 is back in place of Pan2 once the command has ended.
        EXPECT_TRUE(editor->Pan1->isVisible());
        EXPECT_FALSE(editor->Pan2->isVisible());
    }
}

TEST_F(FaceEditorTest, AddedPicturesHaveALongSideOf200InTheOrderChosen) {
    Add({PictureFile("wide.png", 640, 480, Qt::red), PictureFile("tall.bmp", 480, 640, Qt::blue)});
    ASSERT_EQ(faces.Count(), 2);
    // The longer side becomes 200 and the other follows in proportion: 640 x 480 gives 480 * 200 /
    // 640 = 150.
    EXPECT_EQ(faces[0].size(), QSize(200, 150));
    EXPECT_EQ(faces[1].size(), QSize(150, 200));
    // The centre pixel tells the two apart and so proves the order; both files are lossless, so
    // the colour can be compared exactly.
    EXPECT_EQ(faces[0].pixelColor(100, 75), QColor(255, 0, 0));
    EXPECT_EQ(faces[1].pixelColor(75, 100), QColor(0, 0, 255));
    // Two pictures share one row of three: 1 * 205 + 10.
    EXPECT_EQ(editor->Grid->PB->height(), 215);

    // The next picture dialog opens in the folder the last pictures came from.
    ASSERT_TRUE(QDir(dir.path()).mkdir("weiter"));
    const QString elsewhere = Path("weiter/c.png");
    // The picture is written to the temporary folder first and then moved, so that the next choice
    // comes from a different folder.
    ASSERT_TRUE(QFile::rename(PictureFile("c.png"), elsewhere));
    Add({elsewhere});
    // The cancelled third dialog is opened only to record the folder it starts in.
    Add({});
    ASSERT_EQ(dialogs.fileRequests.size(), 3u);
    // Request 0 has no earlier choice to follow. Request 1 starts where the first two pictures
    // were, request 2 where c.png was.
    EXPECT_EQ(dialogs.fileRequests[1].folder, dir.path());
    EXPECT_EQ(dialogs.fileRequests[2].folder, Path("weiter"));
}

TEST_F(FaceEditorTest, ADamagedFileEndsAddingAndIsReported) {
    const QString damaged = DamagedFile("kaputt.bmp");
    Add({PictureFile("a.png"), PictureFile("b.png"), damaged, PictureFile("d.png")});

    // a.png and b.png stay in the list, and d.png after the damaged file is no longer added.
    EXPECT_EQ(faces.Count(), 2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Error);
    EXPECT_TRUE(dialogs.messages[0].text.contains(damaged))
        << dialogs.messages[0].text.toStdString();
    // The early end must restore the panels and refresh count and cards just as a full run does.
    EXPECT_TRUE(editor->Pan1->isVisible());
    EXPECT_FALSE(editor->Pan2->isVisible());
    EXPECT_TRUE(editor->Changed);
    EXPECT_EQ(editor->LAnz->text(), "2");
    EXPECT_EQ(faceUpRedraws, 1);
}

TEST_F(FaceEditorTest, CancellingThePictureDialogChangesNothing) {
    dialogs.AnswerPictures({});
    editor->Button3Click();
    EXPECT_FALSE(editor->Changed);
    EXPECT_EQ(faceUpRedraws, 0);
}

TEST_F(FaceEditorTest, DroppedFilesAreAddedLikeChosenOnes) {
    faces = Pictures(99);
    emit editor->Grid->FilesDropped({PictureFile("a.png"), PictureFile("b.png")});
    // Still 99 right after the signal: the files are added from the event loop, not inside the
    // drop, so a caller sees the result only after events have run.
    EXPECT_EQ(faces.Count(), 99);
    QCoreApplication::processEvents();
    EXPECT_EQ(faces.Count(), 100);
    EXPECT_EQ(dialogs.Texts(), QStringList{LimitMessage});
    EXPECT_TRUE(editor->Changed);
}

// A dropped folder gives its picture files in the order a file manager shows them, under the
// editor's limit; what it leaves out is said first.
TEST_F(FaceEditorTest, ADroppedFolderAddsItsPicturesInNameOrder) {
    ASSERT_TRUE(QDir(dir.path()).mkpath("Mappe/Unterordner"));
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    // Created in the order 10, 2, 1 with mixed case. Plain character order would put "Bild 10"
    // before "Bild 2", and "bild 1" last.
    const char* const names[] = {"Mappe/Bild 10.png", "Mappe/Bild 2.bmp", "Mappe/bild 1.png"};
    for (int i = 0; i < 3; ++i)
        PictureFile(QString::fromUtf8(names[i]), 40, 30, colours[i]);
    // The subfolder's picture, the hidden file and the text file are passed over without a
    // message.
    PictureFile("Mappe/Unterordner/tief.png");
    PictureFile("Mappe/.versteckt.png");
    QFile note(Path("Mappe/notiz.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    // The pipe has a picture's extension, so only its file type can rule it out. Opening it for
    // reading would wait for a writer that never comes.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("Mappe/rohr.png")).constData(), 0600), 0);
    // 97 + 3 fills the list exactly, so the only message left is the one about the pipe.
    faces = Pictures(97);
    editor->AddFiles({Path("Mappe")});

    // Stops the test here if pictures are lacking, since the next lines index up to 99.
    ASSERT_EQ(faces.Count(), 100);
    // "bild 1", "Bild 2", "Bild 10"
    EXPECT_EQ(faces[97].pixelColor(100, 75), QColor(Qt::blue));
    // (100, 75) is the centre after 40 x 30 has been enlarged to 200 x 150.
    EXPECT_EQ(faces[98].pixelColor(100, 75), QColor(Qt::green));
    EXPECT_EQ(faces[99].pixelColor(100, 75), QColor(Qt::red));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Information);
    EXPECT_EQ(dialogs.messages[0].text, "Die Datei " + Path("Mappe/rohr.png") +
                                            " bleibt außen vor: Sie ist keine gewöhnliche Datei.");
    EXPECT_EQ(editor->LAnz->text(), "100");

    // The limit counts the folder's pictures.
    dialogs.messages.clear();
    faces = Pictures(99);
    editor->AddFiles({Path("Mappe")});
    EXPECT_EQ(faces.Count(), 100);
    // One place is free and goes to the first name in order, the blue "bild 1".
    EXPECT_EQ(faces[99].pixelColor(100, 75), QColor(Qt::blue));
    // The pipe is reported first again, so the limit message is the last one.
    EXPECT_EQ(dialogs.Texts().last(), LimitMessage);
}

TEST_F(FaceEditorTest, DeletingRemovesTheSelectedPicturesAndAlwaysCountsAsAChange) {
    faces = Pictures(10);
    // Remembered because the third picture must move up to index 0 once the two before it are
    // gone.
    const QRgb third = faces[2].pixel(0, 0);
    editor->Grid->Open();

    editor->Button4Click(); // nothing selected
    EXPECT_EQ(faces.Count(), 10);
    EXPECT_TRUE(editor->Changed);

    // Given in descending order: removal must not depend on the order of selection, nor hit a
    // wrong picture because indices shift after the first one.
    editor->Grid->Selection = {1, 0};
    editor->Button4Click();
    EXPECT_EQ(faces.Count(), 8);
    EXPECT_EQ(faces[0].pixel(0, 0), third);
    EXPECT_TRUE(editor->Grid->Selection.empty());
    EXPECT_EQ(editor->LAnz->text(), "8");
    // Both clicks asked for a redraw, including the one that removed nothing.
    EXPECT_EQ(faceUpRedraws, 2);
    // Eight pictures need three rows of three.
    EXPECT_EQ(editor->Grid->PB->height(), 3 * 205 + 10);
}

TEST_F(FaceEditorTest, NewAsksOnlyAfterAChangeAndCancelKeepsEverything) {
    faces = Pictures(5);
    editor->Button7Click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(faces.Count(), 0);
    EXPECT_EQ(editor->LAnz->text(), "0");
    // Without rows only the margin of 10 is left.
    EXPECT_EQ(editor->Grid->PB->height(), 10);
    // The open and found cards show at once that their pictures are gone.
    EXPECT_EQ(faceUpRedraws, 1);

    faces = Pictures(5);
    editor->Changed = true;
    // Cancel ends the command before the list is touched, and the flag stays set so that the next
    // try asks again.
    dialogs.AnswerMessage(mbCancel);
    editor->Button7Click();
    EXPECT_EQ(faces.Count(), 5);
    EXPECT_TRUE(editor->Changed);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, SaveQuestion);
    EXPECT_EQ(dialogs.messages[0].buttons, mbYes | mbNo | mbCancel);

    dialogs.AnswerMessage(mbNo);
    editor->Button7Click();
    EXPECT_EQ(faces.Count(), 0);
    EXPECT_FALSE(editor->Changed);
}

TEST_F(FaceEditorTest, NewWithYesEmptiesTheListAlsoWhenSavingIsCancelled) {
    faces = Pictures(5);
    editor->Changed = true;
    editor->Grid->Selection = {4};
    dialogs.AnswerMessage(mbYes);
    // No file name means the save dialog was cancelled. That does not stop the command: the list
    // is emptied and the flag cleared, although nothing was stored.
    dialogs.AnswerFile(std::nullopt);
    editor->Button7Click();
    EXPECT_EQ(faces.Count(), 0);
    EXPECT_FALSE(editor->Changed);
    // "Löschen" can no longer reach past the end of the emptied list.
    EXPECT_TRUE(editor->Grid->Selection.empty());
}

TEST_F(FaceEditorTest, ShuffleReordersWithoutTouchingChanged) {
    faces = Pictures(20);
    // The screen shows the list before the shuffle.
    editor->Grid->UpdateGridHeight();
    // Brings the old order onto the screen first. Otherwise the comparison below could pass merely
    // because the first paint came after the shuffle.
    editor->Grid->Repaint();
    QApplication::processEvents();
    std::vector<QRgb> before;
    for (const QImage& p : faces)
        before.push_back(p.pixel(0, 0));
    // Run with the flag both clear and set, to show that shuffling neither sets nor clears it.
    for (bool changed : {false, true}) {
        editor->Changed = changed;
        editor->Button2Click();
        EXPECT_EQ(editor->Changed, changed);
    }
    std::vector<QRgb> after;
    for (const QImage& p : faces)
        after.push_back(p.pixel(0, 0));
    // Has to come before the sorting below, which makes both lists equal again.
    EXPECT_NE(after, before);
    // What the screen shows is the new order, as a full paint draws it.
    QApplication::processEvents();
    // grabWindow reads what is on the screen, while grab() paints the window afresh. Any
    // difference is an area the shuffle failed to repaint. Both are brought to one format so that
    // only pixels are compared.
    const QImage shown = editor->screen()
                             ->grabWindow(editor->winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage painted = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(shown == painted);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    // Equal once sorted: no picture was lost or doubled.
    EXPECT_EQ(after, before);
    EXPECT_EQ(faceUpRedraws, 2);
}

TEST_F(FaceEditorTest, ClosingWithNoAsksAgainNextTime) {
    editor->Changed = true;
    dialogs.AnswerMessage(mbNo);
    editor->Button1->click();
    EXPECT_FALSE(editor->isVisible());
    // "Nein" closes the window but keeps the changes pending, hence the second question below.
    EXPECT_TRUE(editor->Changed);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Closing offers no Cancel, unlike "&Neu".
    EXPECT_EQ(dialogs.messages[0].buttons, mbYes | mbNo);

    editor->show();
    dialogs.AnswerMessage(mbNo);
    editor->close(); // the close box
    EXPECT_EQ(dialogs.messages.size(), 2u);

    editor->Changed = false;
    editor->show();
    editor->close();
    // Still two: without a change the window closes unasked.
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(FaceEditorTest, EveryOpeningStartsWithAnEmptySelectionAndTheCount) {
    faces = Pictures(7);
    editor->Grid->Selection = {3};
    editor->close();
    editor->show();
    EXPECT_TRUE(editor->Grid->Selection.empty());
    EXPECT_EQ(editor->LAnz->text(), "7");
    // Seven pictures take three rows, 625 pixels, which is more than the view's 426 and brings up
    // the vertical bar.
    EXPECT_EQ(editor->Grid->PB->height(), 3 * 205 + 10);
    // The paint area fits beside the vertical scroll bar: no horizontal one.
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->Grid->verticalScrollBar()->isVisible());
    EXPECT_FALSE(editor->Grid->horizontalScrollBar()->isVisible());
}

TEST_F(FaceEditorTest, CommandRowMatchesItsLayout) {
    struct Expected {
        QPushButton* button;
        QString caption;
        QRect geometry;
        QString hint;
    };
    // The first six buttons are 65 wide with gaps of 2, so each starts 67 after the last: 5, 72,
    // 139 and so on.
    const Expected rows[] = {
        {editor->Button4, "Löschen", {5, 5, 65, 25}, "Ausgewählte Bilder löschen"},
        {editor->Button3, "&Hinzufügen", {72, 5, 65, 25}, "neue Bilder hinzufügen"},
        {editor->Button5, "&Speichern", {139, 5, 65, 25}, "Aktuelle Spielkarten speichern"},
        {editor->Button6, "&Laden", {206, 5, 65, 25}, "gespeicherte Spielkarten laden"},
        {editor->Button7, "&Neu", {273, 5, 65, 25}, ""},
        {editor->Button2, "&Mischen", {340, 5, 65, 25}, ""},
        {editor->Button1, "&Beenden", {570, 5, 65, 25}, ""}};
    for (const Expected& row : rows) {
        EXPECT_EQ(row.button->text(), row.caption);
        EXPECT_EQ(row.button->geometry(), row.geometry) << row.caption.toStdString();
        EXPECT_EQ(row.button->toolTip(), row.hint);
    }
    EXPECT_EQ(editor->LAnz->geometry(), QRect(490, 10, 24, 13));
    EXPECT_TRUE(editor->LAnz->alignment() & Qt::AlignRight);
    EXPECT_EQ(editor->windowTitle(), "Spielkarten bearbeiten");
    EXPECT_EQ(editor->size(), QSize(652, 473));
    EXPECT_EQ(editor->Grid->geometry(), QRect(6, 6, 640, 426));
    // The panel's top at 438 plus its height of 35 gives the window height of 473.
    EXPECT_EQ(editor->Panel1->geometry(), QRect(0, 438, 652, 35));
}

// The lowered bevel is a one-pixel frame just around the grid: shadow left and top, highlight
// right and bottom, each 5 pixels in from the panel's edge.
TEST_F(FaceEditorTest, ThePanelsBevelFramesTheGrid) {
    const QImage shot = editor->grab().toImage();
    const QRgb shadow = ToQColor(clBtnShadow).rgb();
    const QRgb highlight = ToQColor(clBtnHighlight).rgb();
    const QRgb face = ToQColor(clBtnFace).rgb();
    const struct {
        QPoint at;
        QRgb colour;
    } pixels[] = {{{5, 200}, shadow},      {{300, 5}, shadow},    {{646, 200}, highlight},
                  {{300, 432}, highlight}, {{646, 5}, highlight}, {{5, 432}, highlight},
                  {{4, 200}, face},        {{647, 200}, face},    {{300, 433}, face}};
    for (const auto& p : pixels)
        EXPECT_EQ(shot.pixel(p.at), p.colour) << p.at.x() << ", " << p.at.y();
}

} // namespace
