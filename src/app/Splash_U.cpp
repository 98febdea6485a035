// The start-up window with its status line and progress bar, and the start-up sequence.
#include "app/Splash_U.h"

#include "app/PreparedPictures.h"
#include "controls/Panel3D.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "platform/ShowPainted.h"
#include "session/GameSession.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

TSplash::TSplash(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setFixedSize(281, 321);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.center() - rect().center());

    QPalette face = palette();
    face.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(face);
    setAutoFillBackground(true);

    Panel3d21 = new TPanel3D(this);
    Panel3d21->setGeometry(0, 0, 281, 50);
    Panel3d21->SetBevelOuter(TBevelCut::bvNone);
    Panel3d21->setFont(BoldFontOfHeight(QStringLiteral("Arial Rounded MT Bold"), -19));
    Panel3d21->SetFontColor(clRed);
    Panel3d21->SetText({QStringLiteral("Gemino")});
    Panel3d21->SetTextScale(true);
    Panel3d21->SetTextShadowWidth(3);
    Panel3d21->SetTextStyle(TTextStyle::taInner);

    Panel3d22 = new TPanel3D(this);
    Panel3d22->setGeometry(0, 50, 281, 30);
    Panel3d22->SetBevelOuter(TBevelCut::bvNone);
    Panel3d22->SetAlignmentHorz(TAlignment::taRightJustify);
    Panel3d22->setFont(BoldFontOfHeight(QStringLiteral("Arial Rounded MT Bold"), -16));
    // Four trailing blanks hold the slogan off the right edge.
    Panel3d22->SetText({QStringLiteral("das Spiel zum denken ...    ")});
    Panel3d22->SetTextShadowColor(clWhite);

    Panel3d23 = new TPanel3D(this);
    Panel3d23->setGeometry(0, 80, 281, 199);
    Panel3d23->SetBevelOuter(TBevelCut::bvNone);
    Panel3d23->SetBevelInner(TBevelCut::bvLowered);
    Panel3d23->SetBevelWidth(5);
    Panel3d23->SetBorderWidth(10);
    Panel3d23->SetPicture(PreparedSplashPicture());
    Panel3d23->SetText({QString()});
    Panel3d23->SetTextScale(true);

    L1 = new QLabel(this);
    L1->setGeometry(5, 281, 271, 16);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    L1->setFont(font);
    QPalette pal = L1->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    L1->setPalette(pal);

    PB = new QProgressBar(this);
    PB->setGeometry(5, 302, 271, 10);
    PB->setRange(0, 100);
    PB->setValue(0);
    PB->setTextVisible(false);
}

void TSplash::SetStatus(const QString& text) {
    L1->setText(text);
    L1->repaint();
}

void TSplash::SetMaximum(int maximum) {
    PB->setMaximum(maximum);
}

void TSplash::SetPosition(int position) {
    position_ = position;
    // The bar ignores values past its range; a position above the maximum shows it full.
    PB->setValue(std::clamp(position, PB->minimum(), PB->maximum()));
    // Each paint waits for the display; a screen frame's worth of steps is painted at once.
    if (!barPainted_.isValid() || barPainted_.elapsed() >= 15 || position >= PB->maximum()) {
        PB->repaint();
        barPainted_.start();
    }
}

namespace {

// The message boxes of the start-up: where no window manager keeps the start-up window on top,
// it is raised again as each box closes, before the sequence goes on.
class SplashOnTop : public Dialogs {
public:
    SplashOnTop(Dialogs& shown, QWidget& splash) : shown_(shown), splash_(splash) {}

    MsgButton Message(MsgKind kind, const QString& text, MsgButtons buttons) override {
        const MsgButton answer = shown_.Message(kind, text, buttons);
        RaisePainted(splash_);
        return answer;
    }
    std::optional<QString> OpenFile(const FileRequest& request) override {
        return shown_.OpenFile(request);
    }
    std::optional<QString> SaveFile(const FileRequest& request) override {
        return shown_.SaveFile(request);
    }
    QStringList OpenPictures(const FileRequest& request) override {
        return shown_.OpenPictures(request);
    }

private:
    Dialogs& shown_;
    QWidget& splash_;
};

} // namespace

void RunStartup(TSplash& splash, GameSession& session, Dialogs& dialogs) {
    // The main window was just shown below the start-up window, but a window manager may have
    // put it on top all the same; without one that honours the stay-on-top hint, the start-up
    // window is brought back on top by hand.
    splash.raise();
    SplashOnTop onTop(dialogs, splash);
    session.RunStartup(splash, onTop);
}
