// The scrolling grid of framed thumbnails that both picture editors show, with its selection.
#pragma once

#include <QImage>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>
#include <vector>

class PictureList;
class PictureGrid;

// How pictures are scaled into thumbnails: rows and columns dropped or repeated, or averaged.
enum class StretchMode { ColorOnColor, HalfTone };

// The paint area: draws the thumbnails and marks and reports pointer moves and releases.
class TGridPaintBox : public QWidget {
    Q_OBJECT

public:
    explicit TGridPaintBox(PictureGrid& grid, QWidget* parent = nullptr);

    PictureGrid& Grid() const { return grid_; }
    // The grid is going: its focus events are no longer passed on.
    void Detach() { detached_ = true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    PictureGrid& grid_;
    bool detached_ = false;
};

// The scroll view SB with the paint area PB at its top-left corner.
class PictureGrid : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int CellPitch = 205;
    static constexpr int FrameSize = 200;
    static constexpr int PictureInset = 8;
    static constexpr int PictureAreaSize = FrameSize - 2 * PictureInset; // 184
    static constexpr int PaintAreaWidth = 625;

    // The grid only reads the list; the editor changes it and then calls UpdateGridHeight and
    // Repaint.
    PictureGrid(const PictureList& pictures, StretchMode mode, QWidget* parent = nullptr);
    ~PictureGrid() override;

    // Every showing of the editor: columns, margins, height, an empty selection.
    void Open();
    // Every closing of the editor: the selection is discarded.
    void Close();
    // The paint area's height for the number of pictures.
    void UpdateGridHeight();
    // Invalidates the paint area.
    void Repaint();

    // The frame rectangle of thumbnail index (right and bottom exclusive: 200 x 200).
    QRect FrameRect(int index) const;
    // Where a picture of the size is drawn inside the 184 x 184 picture area.
    static QRect DestinationRect(const QRect& pictureArea, QSize picture);
    // The empty thumbnail frame: button face with a raised two-pixel edge.
    static QImage MakeFrameImage();
    // Inverts the five nested focus rectangles inside frame; drawing twice restores the pixels.
    static void DrawMark(QPainter& painter, const QRect& frame);
    // Draws the keyboard's focus frame around the thumbnail frame.
    static void DrawFocusFrame(QPainter& painter, const QRect& frame);

    // Draws thumbnail index with its mark onto the painter (the paint area's coordinates).
    void DrawThumbnail(QPainter& painter, int index) const;
    // Shows or hides the mark of thumbnail index (the paint area is updated there).
    void ToggleMark(int index);
    // Unmarks every entry in order and empties the selection.
    void ClearSelection();

    // The handlers of the paint area and of the scroll view's own area.
    void PBPaint(QPainter& painter, const QRect& exposed) const;
    void PBMouseMove(int x, int y);
    void PBMouseUp(Qt::KeyboardModifiers modifiers, Qt::MouseButtons stillHeld);
    void SBClick();

    // Empties the selection without drawing: the editors call it when they replace the list.
    void ResetSelection();

    // --- The keyboard (PictureGridKeys.cpp) -----------------------------------------------------
    // The thumbnail the keyboard is on, -1 before the first key or click of an opening.
    int FocusIndex = -1;
    // The focus frame shows: the paint area holds the window's keyboard and a key (or Tab)
    // brought it there since the last click.
    bool FocusShown() const;
    // The focus frame: three pixels outside the thumbnail frame, in the gap between frames.
    static QRect FocusFrameRect(const QRect& frame);
    // Arrows, Home, End, Page Up and Down move the focus (with Shift extending the selection
    // from its anchor), Space toggles the focused thumbnail, Ctrl+A selects all, Delete asks
    // the editor to delete. False for a key the grid leaves to the window.
    bool PBKeyDown(int key, Qt::KeyboardModifiers modifiers);
    // The paint area got (by Tab, with the frame shown) or lost the keyboard.
    void PBFocusIn(Qt::FocusReason reason);
    void PBFocusOut();
    // Selects every thumbnail, in order.
    void SelectAll();
    // Whether thumbnail index shows its selection mark.
    bool Marked(int index) const { return IsMarked(index); }
    int Count() const;

    TGridPaintBox* PB;
    int GridColumns = 3;
    int GridLeft = 5;
    int GridTop = 5;
    int HoverIndex = -1;
    // Selected indices in the order they were added; the first is the range anchor.
    std::vector<int> Selection;
    const QImage FrameImage;

signals:
    // Picture files dropped on the grid, in the order given.
    void FilesDropped(const QStringList& paths);
    // The Delete key: the editor runs its "Löschen".
    void DeleteRequested();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool IsMarked(int index) const;
    // Moves the keyboard focus to index (shown), scrolling it into view.
    void SetFocusIndex(int index, bool shown);
    // The selection becomes the range from its anchor (or from the focus, when empty) to index,
    // as a Shift+click there makes it.
    void ExtendSelectionTo(int index, int from);
    // Adds index to the selection or takes it out, as a Ctrl+click does.
    void ToggleSelection(int index);
    void ClampFocus();
    // Scrolls the view just far enough that the focus frame's row shows whole.
    void ScrollToRows(const QRect& focusFrame);
    bool focusShown_ = false;

    const PictureList& pictures_;
    const StretchMode mode_;
    // Marks are state: the paint draws them, ToggleMark updates their rectangles.
    std::vector<int> marks_;
};
