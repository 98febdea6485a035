/*
 * Sets flags, size, position, colour and font on a dialog that its caller owns.
 */
#include "EditorFrame.h"

#include "Colors.h"

#include <QDialog>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>

void SetUpEditorFrame(QDialog& dialog) {
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    dialog.setFixedSize(652, 473);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Needs the fixed size set above: rect() supplies the half width and height that are taken off
    // the screen's centre.
    dialog.move(screen.center() - dialog.rect().center());
    QPalette face = dialog.palette();
    face.setColor(QPalette::Window, ToQColor(clBtnFace));
    dialog.setPalette(face);
    dialog.setAutoFillBackground(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    dialog.setFont(font);
}
