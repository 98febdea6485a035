// Message boxes and file dialogs shown with Qt's own widgets.
#include "platform/QtDialogs.h"

#include "platform/FileNames.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>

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

// Runs a dialog modally and then gives the keyboard back to the window that had it before.
// Without a window manager nobody else does, and the window's shortcuts would stay dead until
// the next click.
int ExecAndReturnFocus(QDialog& dialog) {
    const QPointer<QWidget> before = QApplication::activeWindow();
    const int result = dialog.exec();
    if (before && before != &dialog && before->isVisible())
        before->activateWindow();
    return result;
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
    const int pressed = ExecAndReturnFocus(box);
    for (const auto& [ours, qt] : map) {
        if (pressed == qt)
            return ours;
    }
    // Escape on a box without Cancel: the box's own escape button decided; treat as the last.
    return (buttons & mbCancel) ? mbCancel : (buttons & mbNo) ? mbNo : mbOK;
}

namespace {

// Qt reads a type's patterns from the last parentheses of its text, separated by spaces; ours
// are separated by ";". Each text gets its patterns appended in Qt's form, and the dialog hides
// that appendix (HideNameFilterDetails), so the text shows exactly as given.
QStringList QtNameFilters(const std::vector<FileFilter>& filters) {
    QStringList names;
    for (const FileFilter& filter : filters) {
        const QStringList patterns = filter.pattern.split(';', Qt::SkipEmptyParts);
        names << QStringLiteral("%1 (%2)").arg(filter.description, patterns.join(' '));
    }
    return names;
}

// Qt's own dialog in every case: the same in a desktop session, without one and in tests,
// with the program's German texts and the room for a preview.
void SetUp(QFileDialog& dialog, const FileRequest& request) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(QtNameFilters(request.filters));
    dialog.setDefaultSuffix(request.defaultExt);
    // Without a window manager the dialog would keep its cramped minimum size.
    dialog.resize(720, 440);
}

// Qt's open dialog refuses a name that does not exist before the program sees it. A name typed
// without extension gets the default one in upper case (".LST"), while lists on disk mostly end
// in ".lst": the file meant is taken instead.
class OpenDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !QFileInfo::exists(files.first())) {
            meant_ = FileMeant(files.first());
            if (meant_ != files.first()) {
                QDialog::accept(); // past the dialog's own check, which knows only the typed name
                return;
            }
            meant_.clear();
        }
        QFileDialog::accept();
    }

    QString Chosen() const { return meant_.isEmpty() ? selectedFiles().value(0) : meant_; }

private:
    QString meant_;
};

} // namespace

std::optional<QString> QtDialogs::OpenFile(const FileRequest& request) {
    OpenDialog dialog(QApplication::activeWindow(), request.title, StartFolder(request));
    SetUp(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (ExecAndReturnFocus(dialog) != QDialog::Accepted || dialog.Chosen().isEmpty())
        return std::nullopt;
    return dialog.Chosen();
}

std::optional<QString> QtDialogs::SaveFile(const FileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, StartFolder(request));
    SetUp(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The commands ask about an existing file themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (ExecAndReturnFocus(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

QStringList QtDialogs::OpenPictures(const FileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder);
    SetUp(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    auto* preview = new PicturePreview(previewLoader_, &dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    dialog.resize(dialog.width() + PicturePreview::Side + 20, dialog.height());
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::Show);
    if (ExecAndReturnFocus(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}
