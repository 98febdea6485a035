/*
 * Keeps one Qt accessibility id per item index, so that Child returns the registered interface on
 * later calls and KeepFirst, which the destructor calls with 0, can delete it again.
 */
#include "platform/AccessibleChildren.h"

AccessibleChildren::~AccessibleChildren() {
    KeepFirst(0);
}

QAccessibleInterface*
AccessibleChildren::Child(int index, const std::function<QAccessibleInterface*(int index)>& make) {
    if (index < 0)
        return nullptr;
    // Asking for index 4 first makes five slots; 0 to 3 stay 0 until they are asked for.
    if (ids_.size() <= size_t(index))
        ids_.resize(size_t(index) + 1, 0);
    QAccessible::Id& id = ids_[size_t(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(make(index));
    return QAccessible::accessibleInterface(id);
}

int AccessibleChildren::IndexOf(const QAccessibleInterface* child) const {
    for (size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] != 0 && QAccessible::accessibleInterface(ids_[i]) == child)
            return int(i);
    return -1;
}

void AccessibleChildren::KeepFirst(int count) {
    while (ids_.size() > size_t(std::max(count, 0))) {
        if (ids_.back() != 0)
            QAccessible::deleteAccessibleInterface(ids_.back());
        ids_.pop_back();
    }
}
