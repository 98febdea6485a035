// Sends the program's accessibility events to Qt and to a listener a test installs: the
// offscreen platform has no accessibility bridge, and Qt drops every event there.
#pragma once

#include <QAccessible>
#include <functional>

using AccessibleEventListener = std::function<void(QAccessibleEvent& event)>;

void SendAccessibleEvent(QAccessibleEvent& event);
// Whether anybody hears the events: assistive technology through Qt, or the listener.
bool AccessibleEventsHeard();
// Installs listener (empty: none) and returns the one installed before.
AccessibleEventListener SetAccessibleEventListener(AccessibleEventListener listener);
