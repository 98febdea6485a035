#include "Footer.h"

#include "Artwork.h"
#include "Main_U.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {

const QColor LeftColour(64, 159, 255);
const QColor RightColour(255, 130, 130);
const QColor Grey(128, 128, 128);

void SetTextColour(QLabel* label, const QColor& colour) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

QLabel* ScoreLabel(QWidget* parent, const QString& text, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(16);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

TFooter::TFooter(TAP& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    PL1 = ScoreLabel(this, QStringLiteral("Versuche:\ngefunden:"), Qt::AlignLeft);
    PL1->setGeometry(5, 2, 90, 51);
    PL2 = ScoreLabel(this, QString(), Qt::AlignRight);
    PL2->setGeometry(92, 2, 96, 51);
    PR1 = ScoreLabel(this, QStringLiteral("Versuche:\ngefunden:"), Qt::AlignLeft);
    PR2 = ScoreLabel(this, QString(), Qt::AlignRight);
    I1 = new QLabel(this);
    I1->setPixmap(QPixmap::fromImage(Artwork::WinnerIcon()));
    I1->setAlignment(Qt::AlignCenter);
    I1->resize(50, 51);
    I1->hide();
    PR1->hide();
    PR2->hide();
    Menu = new QPushButton(QStringLiteral("&Menü"), this);
    Menu->resize(80, 30);
    connect(Menu, &QPushButton::clicked, this, [this] {
        if (menu_) {
            const QPoint top = mapToGlobal(QPoint(Menu->x() + 40, Menu->y()));
            menu_->popup(QPoint(top.x() - menu_->sizeHint().width() / 2, top.y()));
        }
    });
}

void TFooter::SetMenu(QMenu* menu) {
    menu_ = menu;
    Menu->move((width() - 80) / 2, 12);
}

void TFooter::SetUp() {
    const int w = width();
    Menu->move((w - 80) / 2, 12);
    PR1->setGeometry(w - 187, 2, 90, 51);
    PR2->setGeometry(w - 98, 2, 93, 51);
    PR1->setVisible(owner_.Game.PlayerCount != 1);
    PR2->setVisible(owner_.Game.PlayerCount != 1);
    I1->hide();
}

void TFooter::ShowScores() {
    const GameModel& game = owner_.Game;
    const QString total = QString::number(game.CardCount / 2);
    PL2->setText(QString::number(game.Tries[0]) + '\n' + QString::number(game.Pairs[0]) + " von " +
                 total);
    PR2->setText(QString::number(game.Tries[1]) + '\n' + QString::number(game.Pairs[1]) + " von " +
                 total);
    const bool right = game.CurrentPlayer == 1;
    for (QLabel* label : {PL1, PL2})
        SetTextColour(label, right ? Grey : LeftColour);
    for (QLabel* label : {PR1, PR2})
        SetTextColour(label, right ? RightColour : Grey);
}

void TFooter::ShowWinner(WinnerSide side) {
    const int w = width();
    switch (side) {
    case WinnerSide::Left:
        I1->move(190, 2);
        break;
    case WinnerSide::Right:
        I1->move(w - 2 - 185 - 50, 2);
        break;
    case WinnerSide::Centre:
        I1->move((w - 50) / 2, 2);
        break;
    }
    I1->show();
    Menu->raise();
}
