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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PictureGrid& grid_;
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

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool IsMarked(int index) const;

    const PictureList& pictures_;
    const StretchMode mode_;
    // Marks are state: the paint draws them, ToggleMark updates their rectangles.
    std::vector<int> marks_;
};
