// The program's own drawn controls as assistive technology sees them: the panel and the label as
// text, the bitmap button as a push button with its access key.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Makes Qt give TCustomPanel3D, TCustomLabel3D and TCustomGeminoButton their accessible
// interfaces (once per process); their constructors call it.
void InstallControlsAccessibility();

// Lines as read aloud: mnemonics and tabs gone, empty lines left out, joined by spaces.
QString SpokenText(const QStringList& lines);

// The control's accessible name changed (its caption or text lines).
void NotifyNameChanged(QWidget* control);
