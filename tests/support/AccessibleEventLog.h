// Records the accessibility events the program sends, for as long as the log lives.
#pragma once

#include "platform/AccessibleEvent.h"

#include <QString>
#include <vector>

struct AccessibleEventRecord {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString name; // the name of what the event is about, read when it was sent
};

class AccessibleEventLog {
public:
    AccessibleEventLog() {
        previous_ = SetAccessibleEventListener([this](QAccessibleEvent& event) {
            QAccessibleInterface* iface = event.accessibleInterface();
            events.push_back({event.type(), event.object(), event.child(),
                              iface ? iface->text(QAccessible::Name) : QString()});
        });
    }
    ~AccessibleEventLog() { SetAccessibleEventListener(previous_); }
    AccessibleEventLog(const AccessibleEventLog&) = delete;
    AccessibleEventLog& operator=(const AccessibleEventLog&) = delete;

    // The events of the type about object's child (-1: the object itself), in order.
    std::vector<AccessibleEventRecord> Of(QAccessible::Event type, QObject* object,
                                          int child = -1) const {
        std::vector<AccessibleEventRecord> found;
        for (const AccessibleEventRecord& e : events)
            if (e.type == type && e.object == object && e.child == child)
                found.push_back(e);
        return found;
    }

    std::vector<AccessibleEventRecord> events;

private:
    AccessibleEventListener previous_;
};
