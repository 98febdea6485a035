/*
 * Gives each thumbnail, which is drawn by the paint area and is no widget, an accessible item of
 * its own. Qt asks the factory for the paint area's interface; that list hands out items which
 * hold only the box and an index and read name, place and state from the grid at each call. In the
 * other direction the grid reports changes through the notify functions, which send events for the
 * box and name the thumbnail by child index. The grid has to change its own data first, since
 * listeners ask back for the new state.
 */
#include "editors/GridAccessible.h"

#include "editors/PictureGrid.h"
#include "platform/AccessibleChildren.h"
#include "platform/AccessibleEvent.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

QString ThumbnailName(int index, int count, bool selected) {
    QString name = QStringLiteral("Bild %1 von %2").arg(index + 1).arg(count);
    if (selected)
        name += QStringLiteral(", ausgewählt");
    return name;
}

namespace {

class ThumbnailAccessible : public QAccessibleInterface {
public:
    ThumbnailAccessible(TGridPaintBox* box, int index) : box_(box), index_(index) {}

    // An item can outlive its thumbnail: box_ turns null when the paint area is destroyed, and
    // with 62 pictures cut to 60 the items 60 and 61 become invalid.
    bool isValid() const override { return box_ && index_ < box_->Grid().Count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return box_ ? box_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(box_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid())
            return {};
        const PictureGrid& grid = box_->Grid();
        return ThumbnailName(index_, grid.Count(), grid.Marked(index_));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        // FrameRect counts from the paint area's corner, while accessibility rectangles are in
        // screen coordinates; only the corner needs mapping.
        const QRect frame = box_->Grid().FrameRect(index_);
        return QRect(box_->mapToGlobal(frame.topLeft()), frame.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const PictureGrid& grid = box_->Grid();
        s.invisible = !box_->isVisible();
        s.selectable = true;
        s.multiSelectable = true;
        s.selected = grid.Marked(index_);
        s.focusable = true;
        // A mouse click also moves FocusIndex but hides the focus frame, so the index alone does
        // not mean that the thumbnail shows the focus.
        s.focused = grid.FocusShown() && grid.FocusIndex == index_;
        return s;
    }

private:
    QPointer<TGridPaintBox> box_;
    const int index_;
};

class GridAccessible : public QAccessibleWidget {
public:
    explicit GridAccessible(TGridPaintBox* box) : QAccessibleWidget(box, QAccessible::List) {}

    TGridPaintBox* Box() const { return static_cast<TGridPaintBox*>(widget()); }

    int childCount() const override { return Box()->Grid().Count(); }
    QAccessibleInterface* child(int index) const override {
        if (index >= childCount())
            return nullptr;
        return items_.Child(index,
                            [this](int item) { return new ThumbnailAccessible(Box(), item); });
    }
    int indexOfChild(const QAccessibleInterface* item) const override {
        return items_.IndexOf(item);
    }
    // The point comes in screen coordinates. One that lies on no frame, such as in the margin
    // round the grid, yields no item.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint p = Box()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i)
            if (Box()->Grid().FrameRect(i).contains(p))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const PictureGrid& grid = Box()->Grid();
        return grid.FocusShown() ? child(grid.FocusIndex) : nullptr;
    }

    // Items past the end of a shorter list are gone.
    void DropItemsPastTheEnd() { items_.KeepFirst(childCount()); }

private:
    mutable AccessibleChildren items_;
};

// Qt tries the class names of an object from the most derived upwards, so a subclass of the paint
// box matches too. Null leaves other classes to Qt's remaining factories.
QAccessibleInterface* GridFactory(const QString& classname, QObject* object) {
    if (classname == QLatin1String("TGridPaintBox") && object && object->isWidgetType())
        return new GridAccessible(static_cast<TGridPaintBox*>(object));
    return nullptr;
}

// The child index turns an event about the list into one about a thumbnail. An index without a
// picture, such as the -1 of a grid without focus, sends nothing.
void SendItemEvent(TGridPaintBox* box, QAccessibleEvent& event, int index) {
    if (index < 0 || index >= box->Grid().Count())
        return;
    event.setChild(index);
    SendAccessibleEvent(event);
}

} // namespace

void InstallGridAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(GridFactory);
        return true;
    }();
    (void)installed;
}

void NotifyThumbnailSelection(TGridPaintBox* box, int index, bool selected) {
    if (!AccessibleEventsHeard())
        return;
    QAccessibleEvent selection(box,
                               selected ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
    SendItemEvent(box, selection, index);
    // The name carries the selected suffix, so it changes along with the selection.
    QAccessibleEvent name(box, QAccessible::NameChanged);
    SendItemEvent(box, name, index);
}

void NotifyThumbnailFocus(TGridPaintBox* box, int index) {
    QAccessibleEvent focus(box, QAccessible::Focus);
    SendItemEvent(box, focus, index);
}

void NotifyThumbnailsChanged(TGridPaintBox* box) {
    // Runs even when nobody listens, because items handed out earlier must not stay behind. The
    // count is read from the grid here, so the list must already have its new length.
    if (auto* iface = dynamic_cast<GridAccessible*>(QAccessible::queryAccessibleInterface(box)))
        iface->DropItemsPastTheEnd();
    if (!AccessibleEventsHeard())
        return;
    QAccessibleEvent reorder(box, QAccessible::ObjectReorder);
    SendAccessibleEvent(reorder);
}
