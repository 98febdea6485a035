// The picture grid: geometry, frame and thumbnail drawing, inverting marks, hover and selection.
#include "editors/PictureGrid.h"

#include "editors/GridAccessible.h"
#include "piclist/PictureList.h"
#include "platform/Colors.h"
#include "platform/FlatScrollBars.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

int Sign(int v) {
    return (v > 0) - (v < 0);
}

// Draws one-pixel axis-parallel segments point to point. Like the toolkit's polyline it leaves
// the very last point unpainted; the frame's corners depend on that.
void Polyline(QImage& image, QColor color, std::initializer_list<QPoint> points) {
    const QRgb rgb = color.rgb();
    const QPoint* from = nullptr;
    for (const QPoint& to : points) {
        if (from != nullptr) {
            const QPoint step(Sign(to.x() - from->x()), Sign(to.y() - from->y()));
            for (QPoint p = *from; p != to; p += step)
                if (image.rect().contains(p))
                    image.setPixel(p, rgb);
        }
        from = &to;
    }
}

// The local files among the dragged URLs, in their order.
QStringList LocalFiles(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

TGridPaintBox::TGridPaintBox(PictureGrid& grid, QWidget* parent) : QWidget(parent), grid_(grid) {
    // Hover follows the pointer without a button held.
    setMouseTracking(true);
}

void TGridPaintBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    grid_.PBPaint(painter, event->rect());
}

void TGridPaintBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    grid_.PBMouseMove(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
}

void TGridPaintBox::keyPressEvent(QKeyEvent* event) {
    if (!grid_.PBKeyDown(event->key(), event->modifiers()))
        QWidget::keyPressEvent(event);
}

void TGridPaintBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (!detached_)
        grid_.PBFocusIn(event->reason());
}

void TGridPaintBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    if (!detached_)
        grid_.PBFocusOut();
}

void TGridPaintBox::mouseReleaseEvent(QMouseEvent* event) {
    // A release is also a pointer position: without this a click after the list shrank under a
    // still pointer would select the stale index of the last move.
    const QPointF p = event->position();
    grid_.PBMouseMove(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
    grid_.PBMouseUp(event->modifiers(), event->buttons());
}

PictureGrid::PictureGrid(const PictureList& pictures, StretchMode mode, QWidget* parent)
    : QScrollArea(parent), FrameImage(MakeFrameImage()), pictures_(pictures), mode_(mode) {
    InstallGridAccessibility();
    // The keyboard belongs to the paint area, which moves its focus over the thumbnails; the
    // view itself is no stop of its own.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    MakeScrollBarsFlat(*this);
    verticalScrollBar()->setTracking(true);
    horizontalScrollBar()->setTracking(true);

    // Only the view fills its background; the paint area draws frames and nothing else.
    QPalette face = viewport()->palette();
    face.setColor(QPalette::Window, ToQColor(clBtnFace));
    viewport()->setPalette(face);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);

    PB = new TGridPaintBox(*this);
    PB->setFocusPolicy(Qt::StrongFocus);
    PB->setAccessibleName(QStringLiteral("Bilder"));
    PB->resize(PaintAreaWidth, 2 * GridTop);
    setWidget(PB);
    // setWidget switches background filling on for the widget; the paint area must stay clear.
    PB->setAutoFillBackground(false);

    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

PictureGrid::~PictureGrid() {
    PB->Detach();
}

void PictureGrid::Open() {
    FocusIndex = -1;
    focusShown_ = false;
    GridColumns = 3;
    GridLeft = (PB->width() - GridColumns * CellPitch) / 2;
    GridTop = GridLeft;
    UpdateGridHeight();
    Selection.clear();
    marks_.clear();
    PB->update();
}

void PictureGrid::Close() {
    Selection.clear();
    marks_.clear();
}

void PictureGrid::UpdateGridHeight() {
    const int n = pictures_.Count();
    const int rows = n / GridColumns + (n % GridColumns != 0 ? 1 : 0);
    PB->resize(PB->width(), rows * CellPitch + 2 * GridTop);
    ClampFocus();
    NotifyThumbnailsChanged(PB);
}

int PictureGrid::Count() const {
    return pictures_.Count();
}

void PictureGrid::Repaint() {
    PB->update();
}

QRect PictureGrid::FrameRect(int index) const {
    const int column = index % GridColumns;
    const int row = index / GridColumns;
    return QRect(GridLeft + column * CellPitch, GridTop + row * CellPitch, FrameSize, FrameSize);
}

QRect PictureGrid::DestinationRect(const QRect& pictureArea, QSize picture) {
    const int w = picture.width();
    const int h = picture.height();
    if (w <= 0 || h <= 0)
        return QRect(pictureArea.topLeft(), QSize(0, 0));
    const int side = PictureAreaSize;
    if (w <= side && h <= side) {
        // Small pictures keep their natural size, centred, rather than being blown up.
        return QRect(pictureArea.left() + (side - w) / 2, pictureArea.top() + (side - h) / 2, w, h);
    }
    // Division first, then multiplication; nearbyint rounds an exact half to the even integer.
    if (w < h) {
        const int dw = static_cast<int>(std::nearbyint(double(side) / h * w));
        return QRect(pictureArea.left() + (side - dw) / 2, pictureArea.top(), dw, side);
    }
    const int dh = static_cast<int>(std::nearbyint(double(side) / w * h));
    return QRect(pictureArea.left(), pictureArea.top() + (side - dh) / 2, side, dh);
}

QImage PictureGrid::MakeFrameImage() {
    QImage image(FrameSize, FrameSize, QImage::Format_RGB32);
    image.fill(ToQColor(clBtnFace));
    Polyline(image, ToQColor(clWhite), {{0, 200}, {0, 0}, {200, 0}});
    Polyline(image, ToQColor(clBtnHighlight), {{1, 199}, {1, 1}, {199, 1}});
    Polyline(image, ToQColor(clBtnShadow), {{1, 198}, {198, 198}, {198, 1}});
    Polyline(image, ToQColor(clBlack), {{0, 199}, {199, 199}, {199, 0}});
    return image;
}

void PictureGrid::DrawMark(QPainter& painter, const QRect& frame) {
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QBrush dots(Qt::white, Qt::Dense4Pattern);
    for (int inset = 1; inset <= 5; ++inset) {
        const QRect r = frame.adjusted(inset, inset, -inset, -inset);
        // The four edges never overlap: a corner inverted twice would not show.
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), dots);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dots);
        painter.fillRect(QRect(r.left(), r.top() + 1, 1, r.height() - 2), dots);
        painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 2), dots);
    }
    painter.restore();
}

void PictureGrid::DrawThumbnail(QPainter& painter, int index) const {
    const QRect frame = FrameRect(index);
    // The copied frame also wipes out a mark drawn there before.
    painter.drawImage(frame.topLeft(), FrameImage);

    const QImage& picture = pictures_[index];
    const QRect area = frame.adjusted(PictureInset, PictureInset, -PictureInset, -PictureInset);
    const QRect dest = DestinationRect(area, picture.size());
    if (dest.size() == picture.size()) { // also an empty picture: nothing to stretch
        painter.drawImage(dest.topLeft(), picture);
    } else if (mode_ == StretchMode::HalfTone) {
        // Area averaging; the painter's own smooth transform is bilinear and would alias.
        painter.drawImage(dest.topLeft(), picture.scaled(dest.size(), Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation));
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(dest, picture, picture.rect());
    }

    if (IsMarked(index))
        DrawMark(painter, frame);
    if (index == FocusIndex && FocusShown())
        DrawFocusFrame(painter, frame);
}

void PictureGrid::ToggleMark(int index) {
    const auto it = std::find(marks_.begin(), marks_.end(), index);
    if (it == marks_.end())
        marks_.push_back(index);
    else
        marks_.erase(it);
    PB->update(FrameRect(index));
    NotifyThumbnailSelection(PB, index, IsMarked(index));
}

void PictureGrid::ClearSelection() {
    for (int index : Selection)
        ToggleMark(index);
    Selection.clear();
}

void PictureGrid::PBPaint(QPainter& painter, const QRect& exposed) const {
    // Thumbnails outside the exposed rectangle would be clipped away anyway; skipping their
    // scaling keeps scrolling smooth with long lists.
    const int count = pictures_.Count();
    for (int i = 0; i < count; ++i)
        if (FocusFrameRect(FrameRect(i)).intersects(exposed))
            DrawThumbnail(painter, i);
}

void PictureGrid::PBMouseMove(int x, int y) {
    // The margins are not subtracted: the frame test below rejects what lies beside a frame.
    int i = (y / CellPitch) * GridColumns + x / CellPitch;
    if (i > pictures_.Count() - 1 || i < 0)
        i = -1;
    if (i != -1) {
        const QRect frame = FrameRect(i);
        const int right = frame.left() + FrameSize;
        const int bottom = frame.top() + FrameSize;
        if (x < frame.left() || x > right || y < frame.top() || y > bottom)
            i = -1;
    }
    HoverIndex = i;
}

void PictureGrid::PBMouseUp(Qt::KeyboardModifiers modifiers, Qt::MouseButtons stillHeld) {
    const int h = HoverIndex;
    if (h == -1) {
        ClearSelection();
        return;
    }
    // Modifiers count as a whole: a second button held makes any combination a plain click.
    const bool noOtherButton = stillHeld == Qt::NoButton;
    const bool shiftAlone = noOtherButton && modifiers == Qt::ShiftModifier;
    const bool ctrlAlone = noOtherButton && modifiers == Qt::ControlModifier;

    // The keyboard goes on from the thumbnail clicked, its frame out of sight.
    SetFocusIndex(h, false);
    if (!shiftAlone && !ctrlAlone) {
        ClearSelection();
    } else if (shiftAlone && !Selection.empty()) {
        ExtendSelectionTo(h, h);
        return;
    }
    ToggleSelection(h);
}

void PictureGrid::ExtendSelectionTo(int index, int from) {
    const int anchor = Selection.empty() ? from : Selection.front();
    ClearSelection();
    const int step = anchor < index ? 1 : -1;
    for (int i = anchor;; i += step) {
        Selection.push_back(i);
        ToggleMark(i);
        if (i == index)
            break;
    }
}

void PictureGrid::ToggleSelection(int index) {
    const auto it = std::find(Selection.begin(), Selection.end(), index);
    if (it == Selection.end()) {
        Selection.push_back(index);
        ToggleMark(index);
    } else {
        ToggleMark(index);
        Selection.erase(it);
    }
}

void PictureGrid::SBClick() {
    ClearSelection();
}

void PictureGrid::ResetSelection() {
    Selection.clear();
    marks_.clear();
    PB->update();
}

bool PictureGrid::IsMarked(int index) const {
    return std::find(marks_.begin(), marks_.end(), index) != marks_.end();
}

void PictureGrid::mouseReleaseEvent(QMouseEvent* event) {
    // Releases reach the view only outside the paint area, which takes its own. A click is the
    // left button's.
    if (event->button() == Qt::LeftButton) {
        SBClick();
        event->accept();
        return;
    }
    QScrollArea::mouseReleaseEvent(event);
}

void PictureGrid::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void PictureGrid::dropEvent(QDropEvent* event) {
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    emit FilesDropped(paths);
}
