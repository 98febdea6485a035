/*
 * Passes an event to the installed listener first, if there is one, and then to Qt; the listener
 * lives in one static shared by the whole process.
 */
#include "platform/AccessibleEvent.h"

#include <utility>

namespace {

AccessibleEventListener& Listener() {
    static AccessibleEventListener listener;
    return listener;
}

} // namespace

void SendAccessibleEvent(QAccessibleEvent& event) {
    if (Listener())
        Listener()(event);
    QAccessible::updateAccessibility(&event);
}

bool AccessibleEventsHeard() {
    return QAccessible::isActive() || Listener();
}

AccessibleEventListener SetAccessibleEventListener(AccessibleEventListener listener) {
    return std::exchange(Listener(), std::move(listener));
}
