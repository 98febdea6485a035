// The children of a custom-drawn control for assistive technology, one interface per item,
// registered with Qt's accessibility when first asked for and removed with the control.
#pragma once

#include <QAccessible>
#include <functional>
#include <vector>

class AccessibleChildren {
public:
    AccessibleChildren() = default;
    AccessibleChildren(const AccessibleChildren&) = delete;
    AccessibleChildren& operator=(const AccessibleChildren&) = delete;
    ~AccessibleChildren();

    // The interface of item index, made by make(index) when it is asked for the first time.
    QAccessibleInterface* Child(int index,
                                const std::function<QAccessibleInterface*(int index)>& make);
    // The index of the item whose interface that is, or -1.
    int IndexOf(const QAccessibleInterface* child) const;
    // Removes the interfaces of the items from count on: the control holds fewer now.
    void KeepFirst(int count);

private:
    std::vector<QAccessible::Id> ids_; // 0: not made yet
};
