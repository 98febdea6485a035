// The help window: shows the German manual "GEMINO.HLP" beside the program at its contents page.
#pragma once

#include <QDialog>
#include <QPointer>

class QTextBrowser;

inline const QString HelpFileName = QStringLiteral("GEMINO.HLP");

class THelp : public QDialog {
    Q_OBJECT

public:
    explicit THelp(QWidget* parent = nullptr);

    // Loads the file and shows its beginning, the contents page.
    void ShowContents(const QString& path);

    QTextBrowser* Browser;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // Without a window manager nobody hands the keyboard back when the window goes: Escape would
    // leave it with the root window and every shortcut dead until a click.
    QPointer<QWidget> keyboardBefore_;
};
