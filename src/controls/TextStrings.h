// The text lines of a 3D panel or label: a string list that repaints its owner when lines are
// added, inserted, deleted or cleared, but not when a line is replaced in place.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class TTextStrings {
public:
    explicit TTextStrings(QWidget* ownerControl) : m_OwnerControl(ownerControl) {}
    // Copies the lines only; each list keeps repainting its own owner.
    TTextStrings(const TTextStrings&) = delete;
    TTextStrings& operator=(const TTextStrings& other);

    QWidget* OwnerControl() const { return m_OwnerControl; }

    int Add(const QString& line);
    void Insert(int index, const QString& line); // 0 .. Count()
    void Delete(int index);                      // 0 .. Count() - 1
    void Clear();

    int Count() const { return int(m_Lines.size()); }
    const QString& operator[](int index) const;
    // Replaces a line in place: callers that need a repaint clear and add instead.
    QString& operator[](int index);
    const QStringList& Lines() const { return m_Lines; }
    // Takes the given lines without repainting; the owner's SetText repaints.
    void Assign(const QStringList& lines) { m_Lines = lines; }

private:
    void CheckIndex(int index, int limit) const;
    void Changed();

    QWidget* m_OwnerControl;
    QStringList m_Lines;
};
