// The picture grid by keyboard through the real widgets: the focus and its frame, selection by
// Space, Shift and Ctrl+A, Delete in both editors, and the thumbnails as a screen reader reads
// them.
#include "AccessibleEventLog.h"
#include "EditorFixture.h"
#include "editors/Deck_U.h"
#include "editors/GridAccessible.h"
#include "editors/PictureGrid.h"
#include "editors/Spiel_U.h"
#include "piclist/PictureList.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Written without alpha, to match what At() returns.
constexpr QRgb kNavy = 0x000080;
constexpr QRgb kFace = 0xC0C0C0; // clBtnFace, the view's ground between frames

using Indices = std::vector<int>;

PictureList Pictures(int count) {
    PictureList list;
    for (int i = 0; i < count; ++i) {
        QImage picture(200, 150, QImage::Format_RGB32);
        // Steps of 37 share no factor with 360, so no hue repeats within the first 360 pictures;
        // the eleventh, for instance, gets 370 % 360 = 10.
        picture.fill(QColor::fromHsv((i * 37) % 360, 255, 200));
        list.Append(picture);
    }
    return list;
}

// A window holding a grid and a button, as an editor does, shown and opened, the keyboard in
// the grid.
struct GridWindow {
    explicit GridWindow(int count, QSize view = {640, 426}) : list(Pictures(count)) {
        // The grid works on this list itself, not on a copy: a test that removes pictures from it
        // later only has to tell the grid to update.
        grid = new PictureGrid(list, StretchMode::ColorOnColor, &window);
        grid->setGeometry(QRect(QPoint(0, 0), view));
        button = new QPushButton("&Beenden", &window);
        button->setGeometry(0, view.height(), 80, 25);
        window.resize(view.width(), view.height() + 30);
        window.show();
        grid->Open();
        // Keys and grabs need a window that is really on screen, so the constructor waits for that
        // before it activates the window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QApplication::processEvents();
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go to whatever widget has the focus, not straight to the grid, so a Tab that leads
        // elsewhere is noticed.
        QWidget* focus = window.focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }
    // Tab from the button, as a user reaches the grid.
    void TabIntoGrid() {
        // Arriving by Tab also makes the focus frame show; a mouse click does not.
        button->setFocus();
        Key(Qt::Key_Tab);
        ASSERT_EQ(window.focusWidget(), grid->PB);
    }
    QImage View() {
        QApplication::processEvents();
        // Grabs the whole paint area rather than the visible part, so FrameRect() coordinates fit
        // without regard to scrolling. Pending events run first to let updates take effect.
        return grid->PB->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Declared before the window so that it is destroyed after it: the grid inside the window
    // refers to this list. The window, as their parent, deletes the grid and the button, so the
    // two pointers own nothing.
    PictureList list;
    QWidget window;
    PictureGrid* grid;
    QPushButton* button;
};

QRgb At(const QImage& image, int x, int y) {
    // Strips the alpha byte, which is 0xFF in an RGB32 image and would make every comparison with
    // the constants fail.
    return image.pixel(x, y) & 0xFFFFFF;
}

TEST(GridKeyboardTest, TabBringsTheKeysToTheGridAndTheArrowsMoveTheFocusFrame) {
    // Twelve thumbnails make four rows of three, 4 * 205 + 10 = 830 pixels, which fit into 840
    // without scrolling.
    GridWindow w(12, {640, 840});
    PictureGrid& grid = *w.grid;
    EXPECT_EQ(grid.focusPolicy(), Qt::NoFocus) << "the view is no stop of its own";
    w.button->setFocus();
    w.Key(Qt::Key_Tab);
    ASSERT_EQ(w.window.focusWidget(), grid.PB);
    // Reaching the grid puts the focus on the first thumbnail before any arrow is pressed.
    EXPECT_EQ(grid.FocusIndex, 0);
    EXPECT_TRUE(grid.FocusShown());
    // Each index is where the focus stands after the key. Right goes from 2 at the end of a row to
    // 3 in the next; Down and Up move by three. At the edges the focus stays put: Down at 11, Up
    // and Left at 0.
    const struct {
        int key;
        int index;
    } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Down, 6},
                 {Qt::Key_Up, 3},    {Qt::Key_Left, 2},  {Qt::Key_End, 11},  {Qt::Key_Down, 11},
                 {Qt::Key_Home, 0},  {Qt::Key_Up, 0},    {Qt::Key_Left, 0}};
    for (const auto& s : steps) {
        w.Key(s.key);
        EXPECT_EQ(grid.FocusIndex, s.index) << "key " << s.key;
    }
    EXPECT_TRUE(grid.Selection.empty()) << "moving selects nothing";

    // The frame: three dark blue pixels just outside the thumbnail frame.
    w.Key(Qt::Key_Right);
    w.Key(Qt::Key_Down); // 4
    const QImage view = w.View();
    const QRect frame = grid.FrameRect(4);
    // Offsets 1 to 3 lie outside the thumbnail's own frame on each side, measured at the middle of
    // the edge to stay clear of the corners.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(At(view, frame.left() - i, frame.center().y()), kNavy) << i;
        EXPECT_EQ(At(view, frame.right() + i, frame.center().y()), kNavy) << i;
        EXPECT_EQ(At(view, frame.center().x(), frame.top() - i), kNavy) << i;
        EXPECT_EQ(At(view, frame.center().x(), frame.bottom() + i), kNavy) << i;
    }
    // Thumbnail 1 had the focus just before 4, so a missed repaint would leave its frame here.
    // Offset 2 is the middle of the three pixels.
    const QRect before = grid.FrameRect(1);
    EXPECT_EQ(At(view, before.left() - 2, before.center().y()), kFace) << "the old frame is gone";
    // Back to the button: the frame goes.
    w.Key(Qt::Key_Tab);
    // Leaving the grid hides the frame, and the pixel check shows that it was really painted over.
    EXPECT_FALSE(grid.FocusShown());
    EXPECT_EQ(At(w.View(), frame.left() - 2, frame.center().y()), kFace);
}

TEST(GridKeyboardTest, SpaceTogglesShiftExtendsCtrlASelectsAll) {
    GridWindow w(12, {640, 840});
    PictureGrid& grid = *w.grid;
    w.TabIntoGrid();
    w.Key(Qt::Key_Right);
    w.Key(Qt::Key_Right); // 2
    w.Key(Qt::Key_Space);
    EXPECT_EQ(grid.Selection, (Indices{2}));
    w.Key(Qt::Key_Down);
    w.Key(Qt::Key_Down); // 8
    w.Key(Qt::Key_Space);
    EXPECT_EQ(grid.Selection, (Indices{2, 8})) << "Space adds, as a Ctrl+click does";
    w.Key(Qt::Key_Space);
    EXPECT_EQ(grid.Selection, (Indices{2})) << "and takes out again";
    // Shift+arrows range from the anchor, as a Shift+click does.
    w.Key(Qt::Key_Left, Qt::ShiftModifier); // 7
    // The range starts at 2, the thumbnail still selected, and not at 8, where the focus was and
    // where Space was last pressed.
    EXPECT_EQ(grid.Selection, (Indices{2, 3, 4, 5, 6, 7}));
    w.Key(Qt::Key_Up, Qt::ShiftModifier); // 4
    // Up goes from 7 to 4, and the range is built anew from 2: 5, 6 and 7 drop out instead of
    // staying selected.
    EXPECT_EQ(grid.Selection, (Indices{2, 3, 4}));
    EXPECT_TRUE(grid.Marked(3));
    // The mark on a thumbnail has to follow the list when the range shrinks.
    EXPECT_FALSE(grid.Marked(5));
    w.Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid.Selection, (Indices{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    for (int i = 0; i < 12; ++i)
        EXPECT_TRUE(grid.Marked(i)) << i;
    // With nothing selected, Shift+arrow ranges from where the focus was.
    grid.ClearSelection();
    w.Key(Qt::Key_Home);
    w.Key(Qt::Key_Right, Qt::ShiftModifier);
    w.Key(Qt::Key_Right, Qt::ShiftModifier);
    // Both steps range from 0, where the focus stood at the first Shift. Had the start moved along
    // with the focus, the result would be 1 and 2.
    EXPECT_EQ(grid.Selection, (Indices{0, 1, 2}));
}

TEST(GridKeyboardTest, AClickMovesTheFocusThereWithoutShowingTheFrame) {
    GridWindow w(6);
    PictureGrid& grid = *w.grid;
    const QImage before = w.View();
    // With six pictures, index 4 is in the second row, which the default view shows without
    // scrolling.
    const QPoint at = grid.FrameRect(4).center();
    QTest::mouseMove(grid.PB, at);
    QTest::mouseClick(grid.PB, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(grid.Selection, (Indices{4}));
    EXPECT_EQ(grid.FocusIndex, 4);
    EXPECT_FALSE(grid.FocusShown());
    // Space toggles the thumbnail clicked, not another.
    w.Key(Qt::Key_Right);
    // The click moved the focus unseen, so the first arrow only reveals it. Without that rule the
    // user would be carried to 5 without having seen the start.
    EXPECT_EQ(grid.FocusIndex, 4) << "the first key shows the focus where it is";
    w.Key(Qt::Key_Space);
    // 4 was selected by the click, so Space takes it out and leaves nothing; any other thumbnail
    // would have been added.
    EXPECT_TRUE(grid.Selection.empty());
    // A click after keys hides the frame again.
    QTest::mouseClick(grid.PB, Qt::LeftButton, Qt::NoModifier, grid.FrameRect(1).center());
    EXPECT_FALSE(grid.FocusShown());
    EXPECT_EQ(At(w.View(), grid.FrameRect(4).left() - 2, grid.FrameRect(4).center().y()), kFace);
    (void)before;
}

TEST(GridKeyboardTest, TheFocusScrollsIntoViewAndPageDownGoesByTheRowsInView) {
    GridWindow w(30); // ten rows, two in view
    PictureGrid& grid = *w.grid;
    w.TabIntoGrid();
    w.Key(Qt::Key_End);
    EXPECT_EQ(grid.FocusIndex, 29);
    // Kept to work out below which part of the paint area is in view after End.
    const int scrolled = grid.verticalScrollBar()->value();
    EXPECT_GT(scrolled, 0);
    const QRect frame = grid.FrameRect(29);
    const QRect visible(0, scrolled, grid.viewport()->width(), grid.viewport()->height());
    // The outer focus frame has to be in view as well, not just the thumbnail, so scrolling must
    // allow for its extra pixels.
    EXPECT_TRUE(visible.contains(PictureGrid::FocusFrameRect(frame)));
    w.Key(Qt::Key_Home);
    EXPECT_EQ(grid.verticalScrollBar()->value(), 0);
    w.Key(Qt::Key_PageDown);
    // Two whole rows of 205 fit into the 426 of the view, so a page is 2 * 3 = 6 thumbnails.
    EXPECT_EQ(grid.FocusIndex, 6);
    w.Key(Qt::Key_PageUp);
    EXPECT_EQ(grid.FocusIndex, 0);
}

TEST(GridKeyboardTest, AnEmptyGridTakesNoMovesAndAShorterListPullsTheFocusIn) {
    GridWindow w(0);
    w.TabIntoGrid();
    w.Key(Qt::Key_Right);
    w.Key(Qt::Key_Space);
    // -1 means there is no thumbnail to focus; the arrow and Space must leave it so and select
    // nothing.
    EXPECT_EQ(w.grid->FocusIndex, -1);
    EXPECT_TRUE(w.grid->Selection.empty());

    GridWindow full(5);
    full.TabIntoGrid();
    full.Key(Qt::Key_End);
    // The higher index goes first, so that 3 still names the same picture when its turn comes.
    full.list.RemoveAt(4);
    full.list.RemoveAt(3);
    full.grid->UpdateGridHeight();
    // The focus was on 4. Three pictures are left, so the update pulls it back to the last valid
    // index, 2.
    EXPECT_EQ(full.grid->FocusIndex, 2);
}

TEST(GridKeyboardTest, TheThumbnailsReadAsListItemsWithTheirSelection) {
    GridWindow w(62, {640, 840});
    PictureGrid& grid = *w.grid;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid.PB);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Bilder");
    // A picture is a child of the list without being a widget of its own.
    ASSERT_EQ(list->childCount(), 62);
    QAccessibleInterface* third = list->child(2);
    EXPECT_EQ(third->role(), QAccessible::ListItem);
    // Names count from 1, child indices from 0.
    EXPECT_EQ(third->text(QAccessible::Name), "Bild 3 von 62");
    EXPECT_FALSE(third->state().selected);
    EXPECT_TRUE(third->state().selectable);
    // Created only now, so it holds just the events set off by the click and keys that follow.
    AccessibleEventLog events;
    QTest::mouseClick(grid.PB, Qt::LeftButton, Qt::NoModifier, grid.FrameRect(2).center());
    EXPECT_EQ(third->text(QAccessible::Name), "Bild 3 von 62, ausgewählt");
    EXPECT_TRUE(third->state().selected);
    // A screen reader speaks the name, so selecting has to announce the changed name, and once
    // only; twice would be read out twice.
    ASSERT_EQ(events.Of(QAccessible::NameChanged, grid.PB, 2).size(), 1u);
    EXPECT_EQ(events.Of(QAccessible::NameChanged, grid.PB, 2)[0].name, "Bild 3 von 62, ausgewählt");
    EXPECT_EQ(events.Of(QAccessible::SelectionAdd, grid.PB, 2).size(), 1u);
    // The keyboard's thumbnail is the focus.
    w.Key(Qt::Key_Right);
    // The first Right shows the focus on 2, where the click left it; this one moves it to 3.
    w.Key(Qt::Key_Right);
    // The pointers can only match if asking for the same child gives the same interface object
    // each time.
    EXPECT_EQ(list->focusChild(), list->child(3));
    EXPECT_TRUE(list->child(3)->state().focused);
    EXPECT_EQ(events.Of(QAccessible::Focus, grid.PB, 3).size(), 1u);
    // Index 61 is the last of 62, which pins the shift by one at the upper end.
    EXPECT_EQ(ThumbnailName(61, 62, false), "Bild 62 von 62");
}

// Delete runs "Löschen" in each editor.
class EditorDeleteTest : public ::testing::Test, public EditorFixture {};

TEST_F(EditorDeleteTest, DeleteInTheGridRunsLoeschenInBothEditors) {
    // Both lists are filled before the editors are built and shown, so that they open with six
    // pictures each.
    faces = Pictures(6);
    backs = Pictures(6);
    TSpielkarten spiel(session, dialogs);
    TDeckkarten deck(session, dialogs);
    // Pairs each editor with the list it must shorten; the reference lets the loop see the count
    // after the deletion.
    const struct {
        const char* name;
        TEditorWindow* editor;
        PictureList& list;
    } cases[] = {{"card faces", &spiel, faces}, {"card backs", &deck, backs}};
    for (const auto& c : cases) {
        c.editor->show();
        c.editor->activateWindow();
        QApplication::processEvents();
        c.editor->Grid->PB->setFocus();
        // Cleared so that a set flag at the end can only come from the keys below.
        c.editor->Changed = false;
        // The first key shows the focus on the first thumbnail, the next moves it on.
        QTest::keyClick(c.editor->Grid->PB, Qt::Key_Home);
        QTest::keyClick(c.editor->Grid->PB, Qt::Key_Right);
        QTest::keyClick(c.editor->Grid->PB, Qt::Key_Space);
        QTest::keyClick(c.editor->Grid->PB, Qt::Key_Right, Qt::ShiftModifier);
        // Space selects 1 and Shift+Right extends to 2. If this is off, the count after Delete
        // would say nothing, so the test stops here.
        ASSERT_EQ(c.editor->Grid->Selection, (Indices{1, 2})) << c.name;
        QTest::keyClick(c.editor->Grid->PB, Qt::Key_Delete);
        // Six less the two selected.
        EXPECT_EQ(c.list.Count(), 4) << c.name;
        EXPECT_TRUE(c.editor->Grid->Selection.empty()) << c.name;
        EXPECT_TRUE(c.editor->Changed) << c.name;
        c.editor->Changed = false; // closing asks nothing here
        c.editor->hide();
    }
}

} // namespace
