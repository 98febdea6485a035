// The repainting string list of the 3D panel and label.
#include "controls/TextStrings.h"

#include "controls/ControlsAccessible.h"

#include <QWidget>
#include <stdexcept>
#include <string>

// Copies the lines without calling Changed, so an assignment alone does not repaint the owner.
TTextStrings& TTextStrings::operator=(const TTextStrings& other) {
    m_Lines = other.m_Lines;
    return *this;
}

int TTextStrings::Add(const QString& line) {
    m_Lines.append(line);
    Changed();
    return Count() - 1;
}

void TTextStrings::Insert(int index, const QString& line) {
    // The limit is one more than for Delete because inserting at Count() appends: with 3 lines, 0
    // to 3 pass and 4 throws.
    CheckIndex(index, Count() + 1);
    m_Lines.insert(index, line);
    Changed();
}

void TTextStrings::Delete(int index) {
    CheckIndex(index, Count());
    m_Lines.removeAt(index);
    Changed();
}

void TTextStrings::Clear() {
    m_Lines.clear();
    Changed();
}

const QString& TTextStrings::operator[](int index) const {
    CheckIndex(index, Count());
    return m_Lines[index];
}

QString& TTextStrings::operator[](int index) {
    CheckIndex(index, Count());
    return m_Lines[index];
}

void TTextStrings::CheckIndex(int index, int limit) const {
    // Callers check before touching the list, so a throw leaves the lines as they were.
    if (index < 0 || index >= limit)
        throw std::out_of_range("Listenindex überschreitet das Maximum (" + std::to_string(index) +
                                ")");
}

void TTextStrings::Changed() {
    if (m_OwnerControl) {
        // update() only queues the paint, so several changes in a row can end in a single repaint.
        m_OwnerControl->update();
        NotifyNameChanged(m_OwnerControl);
    }
}
