/*
 * Shows the manual in a text browser that fills the window, and remembers which window had the
 * keyboard so that hiding can give it back.
 */
#include "app/Help.h"

#include "platform/ReturnKeyboard.h"

#include <QApplication>
#include <QHideEvent>

#include <QFile>
#include <QTextBrowser>
#include <QVBoxLayout>

THelp::THelp(QWidget* parent) : QDialog(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Gemino – Hilfe"));
    resize(640, 560);
    Browser = new QTextBrowser(this);
    Browser->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
}

// If the file cannot be opened, the browser keeps its present text and the window still appears.
void THelp::ShowContents(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        Browser->setHtml(QString::fromUtf8(file.readAll()));
    Browser->moveCursor(QTextCursor::Start);
    Browser->ensureCursorVisible();
    // Must run before activateWindow changes the active window. Calling help again from inside it
    // keeps the window remembered earlier.
    if (QWidget* active = QApplication::activeWindow(); active && active != this)
        keyboardBefore_ = active;
    show();
    raise();
    activateWindow();
}

void THelp::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Closed (Escape, the close box) or hidden with the minimised program; a window system's
    // own hiding leaves the keyboard alone.
    if (!event->spontaneous())
        ReturnKeyboardTo(keyboardBefore_);
}
