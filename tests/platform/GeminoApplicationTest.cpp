/*
 * Checks that an exception thrown in an event handler ends as an error message and does not stop
 * the loop. One processEvents call delivers two events to a throwing object, and the fake dialogs
 * record what would be shown. A second test pins the German titles of the message kinds.
 */
#include "platform/GeminoApplication.h"
#include "FakeDialogs.h"
#include "platform/Errors.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

// An object whose event handler fails the way a command can.
class Failing : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User)
            throw EReadError("Lesefehler in Liste.lst");
        // An int carries no text, so the message has to be the general one expected below.
        if (e->type() == QEvent::User + 1)
            throw 42;
        return QObject::event(e);
    }
};

TEST(GeminoApplicationTest, FailureLeftByAHandlerIsShownAndTheLoopGoesOn) {
    auto* app = static_cast<GeminoApplication*>(QCoreApplication::instance());
    FakeDialogs dialogs;
    app->SetDialogs(&dialogs);
    Failing target;
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::processEvents();
    // The dialogs die with this test while the application lives on, so the pointer must not stay
    // behind.
    app->SetDialogs(nullptr);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].kind, MsgKind::Error);
    EXPECT_EQ(dialogs.messages[0].text, "Lesefehler in Liste.lst");
    EXPECT_EQ(dialogs.messages[1].text, "Ein unbekannter Fehler ist aufgetreten.");
}

TEST(GeminoApplicationTest, MessageTitlesAreTheGermanKinds) {
    EXPECT_EQ(MessageTitle(MsgKind::Warning), "Warnung");
    EXPECT_EQ(MessageTitle(MsgKind::Error), "Fehler");
    EXPECT_EQ(MessageTitle(MsgKind::Information), "Information");
    EXPECT_EQ(MessageTitle(MsgKind::Confirmation), "Bestätigung");
}

} // namespace
