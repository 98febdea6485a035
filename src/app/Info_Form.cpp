// The about box: its panels and labels, the version text, and closing on a left click.
#include "app/Info_Form.h"

#include "app/PreparedPictures.h"
#include "controls/Label3D.h"
#include "controls/Panel3D.h"
#include "platform/ReturnKeyboard.h"

#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace {

// Contact lines use reserved example addresses.
const QString ContactMail = QStringLiteral("gemino@example.org");
const QString ContactWeb = QStringLiteral("www.example.org/gemino");

TLabel3D* TitleLabel(QWidget* parent, int height, int fontHeight) {
    auto* label = new TLabel3D(parent);
    label->resize(461, height);
    label->SetAlignment(TAlignment::taCenter);
    label->SetAutoSize(false);
    label->SetLayout(TTextLayout::tlCenter);
    label->SetTextStyle(TTextStyle::taOuter);
    label->SetTextShadowColor(clWhite);
    label->SetTransparent(true);
    label->setFont(BoldFontOfHeight(QStringLiteral("Arial Black"), fontHeight));
    label->SetFontColor(clRed);
    return label;
}

} // namespace

QString VersionCaption(int major, int minor, int release, int build) {
    return QStringLiteral("Version:   %1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

TInfo::TInfo(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setWindowTitle(QStringLiteral("Info"));
    setFixedSize(489, 401);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    move(screen.center() - rect().center());

    Text = new TPanel3D(this);
    Text->setGeometry(rect());
    Text->SetAlignmentHorz(TAlignment::taLeftJustify);
    Text->SetAlignmentVert(TAlignmentVert::taBottomJustify);
    Text->SetBevelOuter(TBevelCut::bvRaised);
    Text->SetBevelInner(TBevelCut::bvLowered);
    Text->SetBevelWidth(2);
    Text->SetBorderWidth(10);
    Text->SetPicture(PreparedStoneTexture());
    Text->SetPictureAll(true);
    Text->SetPictureDock(true);
    Text->setFont(BoldFontOfHeight(QStringLiteral("MS Sans Serif"), -13));
    Text->SetTextStyle(TTextStyle::taShadow);
    Text->SetTextShadowColor(clWhite);
    Text->SetText(
        {QString(), "\temail:\t\t\t" + ContactMail, "\tInternet:\t\t\t" + ContactWeb, QString()});

    // The children stack from the top inside the frame: border 10 and two bevels of 2.
    Image1 = new QLabel(Text);
    Image1->setGeometry(14, 14, 461, 183);
    Image1->setAlignment(Qt::AlignCenter);
    // A transparent bitmap leaves out the colour of its bottom-left pixel: the logo's white.
    const QImage logo = PreparedLogo();
    QPixmap logoPixmap = QPixmap::fromImage(logo);
    logoPixmap.setMask(QBitmap::fromImage(
        logo.createMaskFromColor(logo.pixel(0, logo.height() - 1), Qt::MaskInColor)));
    Image1->setPixmap(logoPixmap);
    Image1->setAttribute(Qt::WA_TranslucentBackground);

    Label3D1 = TitleLabel(Text, 94, -48);
    Label3D1->move(14, 197);
    Label3D1->SetCaption(QStringLiteral("Gemino"));

    Ver = TitleLabel(Text, 32, -19);
    Ver->move(14, 291);
    Ver->SetCaption(VersionCaption(GEMINO_VERSION_MAJOR, GEMINO_VERSION_MINOR, GEMINO_VERSION_PATCH,
                                   GEMINO_VERSION_TWEAK));

    for (QWidget* w : {static_cast<QWidget*>(Text), static_cast<QWidget*>(Image1),
                       static_cast<QWidget*>(Label3D1), static_cast<QWidget*>(Ver)})
        w->installEventFilter(this);
}

void TInfo::TextClick() {
    hide();
    // Also when the box does not know yet that the click gave it the keyboard: the window
    // system reports the activation after the click that closes it.
    ReturnKeyboardTo(keyboardBefore_);
}

void TInfo::showEvent(QShowEvent* event) {
    if (QWidget* active = QApplication::activeWindow(); active != this)
        keyboardBefore_ = active;
    QWidget::showEvent(event);
}

bool TInfo::eventFilter(QObject* watched, QEvent* event) {
    // Only a left click closes the box.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        TextClick();
    return QWidget::eventFilter(watched, event);
}
