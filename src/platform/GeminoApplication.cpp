/*
 * Wraps Qt's event delivery so that an exception leaving a handler becomes a message, shown
 * through the dialogs or printed to stderr while none are set.
 */
#include "platform/GeminoApplication.h"

#include "platform/Dialogs.h"

#include <cstdio>
#include <exception>

GeminoApplication::GeminoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void GeminoApplication::ReportFailure(Dialogs* dialogs, const QString& text) {
    if (dialogs)
        dialogs->Message(MsgKind::Error, text, mbOK);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

bool GeminoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportFailure(dialogs_, QString::fromUtf8(e.what()));
    } catch (...) {
        ReportFailure(dialogs_, QStringLiteral("Ein unbekannter Fehler ist aufgetreten."));
    }
    // After a failure the sender is told that the event was not handled.
    return false;
}
