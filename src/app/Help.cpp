#include "Help.h"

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

void THelp::ShowContents(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        Browser->setHtml(QString::fromUtf8(file.readAll()));
    Browser->moveCursor(QTextCursor::Start);
    Browser->ensureCursorVisible();
    show();
    raise();
    activateWindow();
}
