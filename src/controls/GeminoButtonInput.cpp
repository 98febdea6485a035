// The bitmap button's reactions to pointer, keyboard and focus, and the cursors it shows.
#include "controls/GeminoButton.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScopeGuard>
#include <utility>

namespace {

// The character after the last single "&": the caption's accelerator.
QChar AcceleratorOf(const QString& caption) {
    QChar accel;
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            accel = caption[i + 1];
        ++i;
    }
    return accel;
}

} // namespace

// --- Pointer ---------------------------------------------------------------------------------

QPoint TCustomGeminoButton::PointerPos() const {
    return QCursor::pos();
}

void TCustomGeminoButton::UpdateHover() {
    if (m_SwallowUp)
        return;
    const QPoint p = mapFromGlobal(PointerPos());
    // The left column and the top row count as outside. A hidden button is under no pointer.
    const bool strictlyInside =
        isVisible() && p.x() > 0 && p.x() < width() && p.y() > 0 && p.y() < height();
    m_Inside = strictlyInside || m_Pressed;
    const bool maskBlack =
        m_ButtMaske.isNull() || (m_ButtMaske.valid(p) && (m_ButtMaske.pixel(p) & 0xFFFFFF) == 0);
    m_Hover = m_Inside && maskBlack;
    if (!m_Hover)
        ResetAppCursor();
    ApplyWidgetCursor();
}

void TCustomGeminoButton::PollStep() {
    MouseMove(Qt::NoModifier, 0, 0);
}

void TCustomGeminoButton::MouseMove(Qt::KeyboardModifiers shift, int x, int y) {
    UpdateHover();
    if (m_Hover) {
        SetAppCursor(m_Cursor);
        if (!m_PollTimer.isActive())
            m_PollTimer.start();
    } else {
        m_PollTimer.stop();
        SetOwnerCursor();
    }
    emit mouseMoved(shift, x, y);
    repaint();
}

void TCustomGeminoButton::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                    int y) {
    // The decision uses Hover as last computed; an untaken press swallows its release.
    m_SwallowUp = true;
    if (!m_Hover || !TakeFocus())
        return;
    if (button == Qt::LeftButton) {
        m_Pressed = true;
        m_SwallowUp = false;
    }
    emit mousePressed(button, shift, x, y);
    ApplyWidgetCursor();
    repaint();
}

void TCustomGeminoButton::Click() {
    UpdateHover();
    if (!m_KeyClick && (!m_Hover || m_SwallowUp))
        return;
    if (!TakeFocus())
        return;
    if (m_ButtTyp == TButtTyp::Schalter)
        m_Down = (m_GroupIndex == 0 || m_AllowAllUp) ? !m_Down : true;
    if (m_GroupIndex != 0 && m_Down)
        for (TCustomGeminoButton* other : GroupButtons())
            other->SetDown(false);
    m_Pressed = false;
    ApplyWidgetCursor();
    repaint();
    // OnClick or the linked action, never both: a handler connected to clicked() stands for the
    // click (it may well run the action itself); without one the action runs.
    static const QMetaMethod onClick = QMetaMethod::fromSignal(&TCustomGeminoButton::clicked);
    if (m_Action && !isSignalConnected(onClick))
        m_Action->trigger();
    else
        emit clicked();
}

void TCustomGeminoButton::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                  int y) {
    if (m_SwallowUp) {
        m_SwallowUp = false;
        return;
    }
    UpdateHover();
    m_Pressed = false;
    if (m_Hover)
        emit mouseReleased(button, shift, x, y);
    else
        SetOwnerCursor();
    ApplyWidgetCursor();
    repaint();
}

void TCustomGeminoButton::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // A press decides by the hover state of the last pointer move. Windows always reports a move
    // to the press point first; Qt may not (a pointer warped in one step, a popup that just
    // closed), so the owed move is made up for here.
    if (p != m_LastMovePos)
        MouseMove(event->modifiers(), p.x(), p.y());
    if (event->button() == Qt::LeftButton)
        m_ClickPending = true;
    MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TCustomGeminoButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press, but its release raises no click.
    const QPoint p = event->position().toPoint();
    m_ClickPending = false;
    MouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TCustomGeminoButton::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    m_LastMovePos = p;
    MouseMove(event->modifiers(), p.x(), p.y());
}

void TCustomGeminoButton::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const QPointer<TCustomGeminoButton> alive = this; // a click handler may delete the button
    if (event->button() == Qt::LeftButton && std::exchange(m_ClickPending, false) &&
        rect().contains(p))
        Click();
    if (!alive)
        return;
    MouseUp(event->button(), event->modifiers(), p.x(), p.y());
    if (event->button() == Qt::RightButton && m_PopupMenu && rect().contains(p))
        m_PopupMenu->popup(event->globalPosition().toPoint());
}

void TCustomGeminoButton::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_PopupMenu) {
        event->ignore();
        return;
    }
    // A mouse-raised menu opens on the right release, after the button has seen it.
    if (event->reason() != QContextMenuEvent::Mouse)
        m_PopupMenu->popup(event->globalPos());
}

void TCustomGeminoButton::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden button is under no pointer: end the hover now, quietly (the window may be in the
    // middle of being destroyed, so no signal).
    if (m_PollTimer.isActive()) {
        m_PollTimer.stop();
        m_Hover = false;
        ResetAppCursor();
        ApplyWidgetCursor();
    }
}

// --- Keyboard and focus ----------------------------------------------------------------------

bool TCustomGeminoButton::Focused() const {
    // The window's focus widget, active or not: a press may arrive before the activation.
    return window()->focusWidget() == this;
}

bool TCustomGeminoButton::TakeFocus() {
    if (!Focused())
        setFocus(Qt::OtherFocusReason);
    return Focused();
}

bool TCustomGeminoButton::CanFocus() const {
    return isVisible() && isEnabled();
}

void TCustomGeminoButton::KeyboardClick() {
    m_Hover = true;
    m_KeyClick = true;
    const auto reset = qScopeGuard([this] { m_KeyClick = false; });
    Click();
}

bool TCustomGeminoButton::DialogChar(QChar ch) {
    const QChar accel = AcceleratorOf(m_Caption);
    const bool space = ch == u' ' && m_HasFocus;
    const bool accelerator = !accel.isNull() && ch.toUpper() == accel.toUpper() && CanFocus();
    if (!space && !accelerator)
        return false;
    KeyboardClick();
    return true;
}

bool TCustomGeminoButton::DialogKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter || (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ||
        !m_HasFocus || !CanFocus())
        return false;
    KeyboardClick();
    return true;
}

void TCustomGeminoButton::keyPressEvent(QKeyEvent* event) {
    const bool handled = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                             ? DialogKey(event->key(), event->modifiers())
                             : !event->text().isEmpty() && DialogChar(event->text().at(0));
    if (!handled)
        QWidget::keyPressEvent(event);
}

void TCustomGeminoButton::RegrabAccelerator() {
    if (m_ShortcutId != 0)
        releaseShortcut(m_ShortcutId);
    m_ShortcutId = 0;
    const QChar accel = AcceleratorOf(m_Caption);
    if (!accel.isNull())
        m_ShortcutId = grabShortcut(QKeySequence(
            QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(accel.toUpper().unicode()))));
}

void TCustomGeminoButton::focusInEvent(QFocusEvent* event) {
    // Coming back after the window was inactive or a popup closed changes nothing.
    if (!m_FormFocus) {
        m_FormFocus = true;
        m_Hover = true;
        ApplyWidgetCursor();
        update();
        if (m_TabStop) {
            m_HasFocus = true;
            MouseMove(Qt::NoModifier, 0, 0);
        }
    }
    QWidget::focusInEvent(event);
}

void TCustomGeminoButton::focusOutEvent(QFocusEvent* event) {
    // The window still points at this button when it merely lost activation or opened a popup.
    if (m_FormFocus && !Focused()) {
        m_FormFocus = false;
        m_Hover = false;
        ApplyWidgetCursor();
        update();
        if (m_TabStop)
            m_HasFocus = false;
    }
    QWidget::focusOutEvent(event);
}

bool TCustomGeminoButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (shortcut->shortcutId() == m_ShortcutId && m_ShortcutId != 0) {
            DialogChar(AcceleratorOf(m_Caption));
            return true;
        }
    }
    if (event->type() == QEvent::CursorChange && !m_SettingCursor) {
        // QWidget::setCursor from outside names the Cursor property.
        m_Cursor = cursor();
        ApplyWidgetCursor(true);
    }
    return QWidget::event(event);
}

// --- Cursors ---------------------------------------------------------------------------------

void TCustomGeminoButton::ApplyWidgetCursor(bool force) {
    // The button's own cursor shows only over the active area; elsewhere the parent's shows.
    const bool active = m_Hover || m_Pressed;
    if (!force && active == testAttribute(Qt::WA_SetCursor))
        return;
    m_SettingCursor = true;
    if (active)
        setCursor(m_Cursor);
    else
        unsetCursor();
    m_SettingCursor = false;
}

void TCustomGeminoButton::SetAppCursor(const QCursor& cursor) {
    if (!m_OwnAppCursor) {
        QGuiApplication::setOverrideCursor(cursor);
        m_OwnAppCursor = true;
        return;
    }
    // The poll runs a hundred times a second; leave an unchanged override alone.
    const QCursor* current = QGuiApplication::overrideCursor();
    if (!current || current->shape() != cursor.shape() || cursor.shape() == Qt::BitmapCursor)
        QGuiApplication::changeOverrideCursor(cursor);
}

void TCustomGeminoButton::ResetAppCursor() {
    if (m_OwnAppCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_OwnAppCursor = false;
    }
}

void TCustomGeminoButton::SetOwnerCursor() {
    const QCursor owner = window() == this ? QCursor() : window()->cursor();
    if (owner.shape() == Qt::ArrowCursor)
        ResetAppCursor();
    else
        SetAppCursor(owner);
}
