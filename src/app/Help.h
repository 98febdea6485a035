// The help window: shows the German manual "GEMINO.HLP" beside the program at its contents page.
#pragma once

#include <QDialog>

class QTextBrowser;

inline const QString HelpFileName = QStringLiteral("GEMINO.HLP");

class THelp : public QDialog {
    Q_OBJECT

public:
    explicit THelp(QWidget* parent = nullptr);

    // Loads the file and shows its beginning, the contents page.
    void ShowContents(const QString& path);

    QTextBrowser* Browser;
};
