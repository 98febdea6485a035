/*
 * Connects the drawn controls to Qt's accessibility layer. Once InstallControlsAccessibility has
 * registered the factory, Qt passes it a class name and an object and gets back the matching
 * interface, or null. The interfaces hold no text or state of their own but ask the control at
 * each query, so a control whose text changes has to announce it through NotifyNameChanged. A name
 * set through accessibleName takes precedence over the control's own text.
 */
#include "controls/ControlsAccessible.h"

#include "controls/GeminoButton.h"
#include "controls/Label3D.h"
#include "controls/Panel3D.h"
#include "controls/Text3D.h"
#include "platform/AccessibleEvent.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>

QString SpokenText(const QStringList& lines) {
    QStringList spoken;
    for (const QString& line : lines) {
        // simplified() trims the ends and collapses runs of blanks, so "Neu\t F2" becomes "Neu
        // F2". A line of blanks comes out empty and is dropped, which avoids double spaces in the
        // joined text.
        const QString plain = StripMnemonics(line).replace(u'\t', u' ').simplified();
        if (!plain.isEmpty())
            spoken << plain;
    }
    return spoken.join(u' ');
}

void NotifyNameChanged(QWidget* control) {
    // A name set from outside stays what is read.
    if (!control || !control->accessibleName().isEmpty())
        return;
    QAccessibleEvent event(control, QAccessible::NameChanged);
    SendAccessibleEvent(event);
}

namespace {

// A panel with text lines reads as text; one without is a pane that only groups its children.
class Panel3DAccessible : public QAccessibleWidget {
public:
    explicit Panel3DAccessible(TCustomPanel3D* panel)
        : QAccessibleWidget(panel, QAccessible::StaticText) {}

    QAccessible::Role role() const override {
        // Asks text() rather than the lines, so a name set from outside also makes the panel read
        // as text.
        return text(QAccessible::Name).isEmpty() ? QAccessible::Pane : QAccessible::StaticText;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return SpokenText(static_cast<TCustomPanel3D*>(widget())->Text().Lines());
        return QAccessibleWidget::text(t);
    }
};

class Label3DAccessible : public QAccessibleWidget {
public:
    explicit Label3DAccessible(TCustomLabel3D* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return SpokenText({static_cast<TCustomLabel3D*>(widget())->Caption()});
        return QAccessibleWidget::text(t);
    }
};

class GeminoButtonAccessible : public QAccessibleWidget {
public:
    explicit GeminoButtonAccessible(TCustomGeminoButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    TCustomGeminoButton* Button() const { return static_cast<TCustomGeminoButton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return SpokenText({Button()->Caption()});
        if (t == QAccessible::Accelerator)
            return AccessKey();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = Button()->TabStop() && Button()->isEnabled();
        s.hasPopup = Button()->PopupMenu() != nullptr;
        // Only a switch reports a checked state; a push button would otherwise be read out as
        // something that can be ticked.
        if (Button()->ButtTyp() == TButtTyp::Schalter) {
            s.checkable = true;
            s.checked = Button()->Down();
        }
        s.pressed = Button()->Pressed();
        return s;
    }
    QStringList actionNames() const override {
        QStringList names{pressAction()};
        if (Button()->TabStop())
            names << setFocusAction();
        return names;
    }
    void doAction(const QString& name) override {
        // actionNames() lists the actions for a disabled button too, so the refusal has to happen
        // here.
        if (!Button()->isEnabled())
            return;
        if (name == pressAction())
            Button()->Press();
        else if (name == setFocusAction())
            Button()->setFocus(Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == pressAction() && !AccessKey().isEmpty())
            return {AccessKey()};
        return {};
    }

private:
    // "Alt+M" for the caption "&Menü".
    QString AccessKey() const {
        const QChar accel = AccelChar(Button()->Caption());
        if (accel.isNull())
            return {};
        // Qt's key codes for Latin letters equal their upper-case Unicode values, hence toUpper()
        // before the cast: 'm' becomes 'M', which is Qt::Key_M.
        return QKeySequence(QKeyCombination(Qt::AltModifier,
                                            static_cast<Qt::Key>(accel.toUpper().unicode())))
            .toString(QKeySequence::NativeText);
    }
};

// Qt asks with the object's own class name first and then with those of its base classes. A
// TGeminoButton thus gets null at first and its interface on the second call, as
// TCustomGeminoButton. The strings must match the Q_OBJECT class names exactly.
QAccessibleInterface* ControlsFactory(const QString& classname, QObject* object) {
    // The casts below are unchecked: they rely on this test and on the class name Qt passes in.
    if (!object || !object->isWidgetType())
        return nullptr;
    if (classname == QLatin1String("TCustomPanel3D"))
        return new Panel3DAccessible(static_cast<TCustomPanel3D*>(object));
    if (classname == QLatin1String("TCustomLabel3D"))
        return new Label3DAccessible(static_cast<TCustomLabel3D*>(object));
    if (classname == QLatin1String("TCustomGeminoButton"))
        return new GeminoButtonAccessible(static_cast<TCustomGeminoButton*>(object));
    return nullptr;
}

} // namespace

void InstallControlsAccessibility() {
    // A function-local static is initialised at the first call only, so constructors may call this
    // as often as they like.
    static const bool installed = [] {
        QAccessible::installFactory(ControlsFactory);
        return true;
    }();
    (void)installed;
}
