/*
 * Turns game events into short German sentences that a screen reader speaks. The widget observes
 * the game from construction to destruction; its handlers build a sentence and pass it to one
 * method, which stores it and raises two accessibility events. Assistive technology then asks the
 * accessible interface for its name, which is read live from the stored text.
 */
#include "app/Announcer.h"

#include "game/GameModel.h"
#include "platform/AccessibleEvent.h"
#include "session/GameSession.h"
#include "session/PlayerName.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Qt 6.4 has no announcement event: a notification whose name changes and which shows anew is
// what screen readers speak.
class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(TAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<TAnnouncer*>(widget())->Text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* AnnouncerFactory(const QString& classname, QObject* object) {
    // The literal must match the class name in Qt's meta-object; for other objects the null result
    // lets Qt go on looking for an interface.
    if (classname == QLatin1String("TAnnouncer") && object && object->isWidgetType())
        return new AnnouncerAccessible(static_cast<TAnnouncer*>(object));
    return nullptr;
}

} // namespace

TAnnouncer::TAnnouncer(GameSession& session, QWidget* parent)
    : QWidget(parent), session_(session), game_(session.Game()) {
    static const bool installed = [] {
        QAccessible::installFactory(AnnouncerFactory);
        return true;
    }();
    (void)installed;
    // One pixel in the footer's corner, drawing nothing and letting every click through.
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    game_.AddObserver(*this);
}

TAnnouncer::~TAnnouncer() {
    game_.RemoveObserver(*this);
}

void TAnnouncer::Announce(const QString& text) {
    // Stored before the events go out, since a listener may ask for the name while handling them.
    text_ = text;
    QAccessibleEvent name(this, QAccessible::NameChanged);
    SendAccessibleEvent(name);
    QAccessibleEvent show(this, QAccessible::ObjectShow);
    SendAccessibleEvent(show);
}

void TAnnouncer::GameDealt() {
    // Clears silently: no event is sent, so a new deal speaks nothing.
    text_.clear();
}

void TAnnouncer::PairFound(int, int) {
    Announce(QStringLiteral("Paar gefunden"));
}

void TAnnouncer::PairMissed(int, int) {
    Announce(QStringLiteral("Kein Paar"));
}

void TAnnouncer::TurnPassed(int player) {
    Announce(QStringLiteral("Kein Paar. %1 ist am Zug").arg(PlayerName(session_, player)));
}

void TAnnouncer::GameEnded() {
    const int left = game_.Pairs(0);
    const int right = game_.Pairs(1);
    // Equal counts are a draw; otherwise 5 pairs to 3 names player 0, and 3 to 5 player 1.
    if (left == right)
        Announce(QStringLiteral("Unentschieden"));
    else
        Announce(QStringLiteral("%1 hat gewonnen").arg(PlayerName(session_, left > right ? 0 : 1)));
}
