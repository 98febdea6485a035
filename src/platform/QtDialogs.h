// Dialogs shown with Qt's message boxes and file dialogs.
#pragma once

#include "platform/Dialogs.h"
#include "platform/PicturePreview.h"

class QtDialogs : public Dialogs {
public:
    // The picture open dialog previews the chosen file with the loader.
    void SetPreviewLoader(PictureLoader loader) { previewLoader_ = std::move(loader); }

    MsgButton Message(MsgKind kind, const QString& text, MsgButtons buttons) override;
    std::optional<QString> OpenFile(const FileRequest& request) override;
    std::optional<QString> SaveFile(const FileRequest& request) override;
    QStringList OpenPictures(const FileRequest& request) override;

private:
    PictureLoader previewLoader_;
};
