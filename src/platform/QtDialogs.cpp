#include "QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

QString MessageTitle(MsgKind kind) {
    switch (kind) {
    case MsgKind::Warning:
        return QStringLiteral("Warnung");
    case MsgKind::Error:
        return QStringLiteral("Fehler");
    case MsgKind::Information:
        return QStringLiteral("Information");
    case MsgKind::Confirmation:
        return QStringLiteral("Bestätigung");
    }
    return {};
}

namespace {

QMessageBox::Icon IconFor(MsgKind kind) {
    switch (kind) {
    case MsgKind::Warning:
        return QMessageBox::Warning;
    case MsgKind::Error:
        return QMessageBox::Critical;
    case MsgKind::Information:
        return QMessageBox::Information;
    case MsgKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString StartFolder(const FileRequest& request) {
    if (request.name.isEmpty())
        return request.folder;
    return request.folder.isEmpty() ? request.name : request.folder + '/' + request.name;
}

} // namespace

MsgButton QtDialogs::Message(MsgKind kind, const QString& text, MsgButtons buttons) {
    QMessageBox box(IconFor(kind), MessageTitle(kind), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const std::pair<MsgButton, QMessageBox::StandardButton> map[] = {
        {mbYes, QMessageBox::Yes},
        {mbNo, QMessageBox::No},
        {mbOK, QMessageBox::Ok},
        {mbCancel, QMessageBox::Cancel}};
    for (const auto& [ours, qt] : map) {
        if (buttons & ours)
            box.addButton(qt);
    }
    const int pressed = box.exec();
    for (const auto& [ours, qt] : map) {
        if (pressed == qt)
            return ours;
    }
    // Escape on a box without Cancel: the box's own escape button decided; treat as the last.
    return (buttons & mbCancel) ? mbCancel : (buttons & mbNo) ? mbNo : mbOK;
}

std::optional<QString> QtDialogs::OpenFile(const FileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, StartFolder(request),
                       request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtDialogs::SaveFile(const FileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, StartFolder(request),
                       request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultExt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

QStringList QtDialogs::OpenPictures(const FileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}
