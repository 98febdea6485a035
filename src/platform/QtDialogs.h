// Dialogs shown with Qt's message boxes and file dialogs.
#pragma once

#include "Dialogs.h"

class QWidget;

class QtDialogs : public Dialogs {
public:
    MsgButton Message(MsgKind kind, const QString& text, MsgButtons buttons) override;
    std::optional<QString> OpenFile(const FileRequest& request) override;
    std::optional<QString> SaveFile(const FileRequest& request) override;
    QStringList OpenPictures(const FileRequest& request) override;
};
