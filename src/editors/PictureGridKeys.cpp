// The picture grid by keyboard: a focus that moves over the thumbnails, Space and Shift for the
// selection, Ctrl+A, and Delete for the editor's "Löschen".
#include "editors/PictureGrid.h"

#include "editors/GridAccessible.h"

#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace {

// Dark blue: it stands out against the button face around the frames.
const QColor FocusColour(0, 0, 128);
constexpr int FocusWidth = 3;

} // namespace

bool PictureGrid::FocusShown() const {
    return focusShown_ && FocusIndex >= 0 && FocusIndex < Count() &&
           PB->window()->focusWidget() == PB;
}

QRect PictureGrid::FocusFrameRect(const QRect& frame) {
    return frame.adjusted(-FocusWidth, -FocusWidth, FocusWidth, FocusWidth);
}

void PictureGrid::DrawFocusFrame(QPainter& painter, const QRect& frame) {
    QRect ring = FocusFrameRect(frame);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(FocusColour);
    for (int i = 0; i < FocusWidth; ++i) {
        painter.drawRect(ring.adjusted(0, 0, -1, -1));
        ring.adjust(1, 1, -1, -1);
    }
    painter.restore();
}

void PictureGrid::SetFocusIndex(int index, bool shown) {
    const bool wasShown = FocusShown();
    const int before = FocusIndex;
    FocusIndex = index;
    focusShown_ = shown;
    if (wasShown)
        PB->update(FocusFrameRect(FrameRect(before)));
    if (FocusShown()) {
        const QRect frame = FocusFrameRect(FrameRect(FocusIndex));
        PB->update(frame);
        ScrollToRows(frame);
        if (!wasShown || before != FocusIndex)
            NotifyThumbnailFocus(PB, FocusIndex);
    }
}

void PictureGrid::ScrollToRows(const QRect& focusFrame) {
    // The whole cell of the thumbnail comes into view, margins included: in the first row the
    // view goes back to its top.
    const int margin = GridTop - FocusWidth;
    const int top = focusFrame.top() - margin;
    const int bottom = focusFrame.bottom() + margin;
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    int value = bar->value();
    if (top < value)
        value = top;
    else if (bottom > value + height - 1)
        value = bottom - height + 1;
    bar->setValue(value);
}

void PictureGrid::ClampFocus() {
    if (FocusIndex >= Count())
        SetFocusIndex(Count() - 1, focusShown_);
}

void PictureGrid::SelectAll() {
    ClearSelection();
    for (int i = 0; i < Count(); ++i) {
        Selection.push_back(i);
        ToggleMark(i);
    }
}

bool PictureGrid::PBKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    modifiers &= ~Qt::KeypadModifier;
    const int count = Count();
    if (key == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        emit DeleteRequested();
        return true;
    }
    if (key == Qt::Key_A && modifiers == Qt::ControlModifier) {
        SelectAll();
        return true;
    }
    if (count == 0)
        return false;
    const int from = std::clamp(FocusIndex, 0, count - 1);
    if (key == Qt::Key_Space && modifiers == Qt::NoModifier) {
        SetFocusIndex(from, true);
        ToggleSelection(from);
        return true;
    }
    // Page Up and Down go by the rows that fit into the view.
    const int pageRows = std::max(1, viewport()->height() / CellPitch);
    int to;
    switch (key) {
    case Qt::Key_Left:
        to = from - 1;
        break;
    case Qt::Key_Right:
        to = from + 1;
        break;
    case Qt::Key_Up:
        to = from - GridColumns;
        break;
    case Qt::Key_Down:
        to = from + GridColumns;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = count - 1;
        break;
    case Qt::Key_PageUp:
        to = std::max(from % GridColumns, from - pageRows * GridColumns);
        break;
    case Qt::Key_PageDown:
        to = from + pageRows * GridColumns;
        if (to >= count)
            to = from + (count - 1 - from) / GridColumns * GridColumns;
        break;
    default:
        return false;
    }
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier &&
        modifiers != Qt::ControlModifier)
        return false;
    // The first key of an opening shows the focus where it is, on the first thumbnail.
    if (!FocusShown())
        to = from;
    to = (to < 0 || to >= count) ? from : to;
    SetFocusIndex(to, true);
    if (modifiers == Qt::ShiftModifier)
        ExtendSelectionTo(to, from);
    return true;
}

void PictureGrid::PBFocusIn(Qt::FocusReason reason) {
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        if (Count() > 0)
            SetFocusIndex(std::clamp(FocusIndex, 0, Count() - 1), true);
    } else if (FocusShown()) {
        PB->update(FocusFrameRect(FrameRect(FocusIndex)));
        NotifyThumbnailFocus(PB, FocusIndex);
    }
}

void PictureGrid::PBFocusOut() {
    // A lost activation keeps the frame; another control taking the keys hides it until a key
    // or Tab brings the keyboard back.
    if (PB->window()->focusWidget() == PB || !focusShown_)
        return;
    focusShown_ = false;
    if (FocusIndex >= 0 && FocusIndex < Count())
        PB->update(FocusFrameRect(FrameRect(FocusIndex)));
}
