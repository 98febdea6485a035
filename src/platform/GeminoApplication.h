// The application object: its general error report shows what an event handler let through in
// an error box, and the event loop goes on.
#pragma once

#include <QApplication>

class Dialogs;

class GeminoApplication : public QApplication {
public:
    GeminoApplication(int& argc, char** argv);

    void SetDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the failure's text in an error box.
    static void ReportFailure(Dialogs* dialogs, const QString& text);

private:
    Dialogs* dialogs_ = nullptr;
};
