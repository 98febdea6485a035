/*
 * Builds the score bar and fills it from the game model, which it only reads. The constructor
 * creates the panels, marker and button once; resizeEvent places the panels and button, and SetUp,
 * ShowScores and ShowWinner then change what is visible. Nothing here watches the game, so the
 * caller must call ShowScores after a change, and SetUp to clear the marker of an earlier win.
 */
#include "app/Footer.h"

#include "artwork/Artwork.h"
#include "controls/GeminoButton.h"
#include "controls/Panel3D.h"
#include "session/GameSession.h"
#include "session/PlayerName.h"

#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <tuple>

namespace {

// Sizes in pixels, shared by the constructor, resizeEvent and ShowWinner, which must agree for the
// marker to sit flush against the panels.
constexpr int Border = 2;
constexpr int PanelWidth = 185;
constexpr int MarkerWidth = 50;
constexpr int MenuWidth = 80;

const TColor LeftColour = RGBColor(64, 159, 255);
const TColor RightColour = RGBColor(255, 130, 130);
const TColor Grey = RGBColor(128, 128, 128);
const TColor LightYellow = RGBColor(255, 255, 170);

TPanel3D* ScorePanel(QWidget* parent, TColor colour, TColor shadow, TAlignment alignment) {
    auto* panel = new TPanel3D(parent);
    panel->SetBevelOuter(TBevelCut::bvNone);
    panel->SetAlignmentHorz(alignment);
    panel->SetTextStyle(TTextStyle::taNone);
    panel->setFont(BoldFontOfHeight(QStringLiteral("MS Sans Serif"), -16));
    panel->SetFontColor(colour);
    panel->SetTextShadowColor(shadow);
    return panel;
}

// The player's panel with the captions and, inside it at its right edge, the numbers.
std::pair<TPanel3D*, TPanel3D*> PlayerPanels(QWidget* parent, TColor colour, TColor shadow,
                                             int numbersWidth) {
    // The numbers panel is a child of the names panel, so moving, showing or hiding the outer one
    // takes the inner one along.
    TPanel3D* names = ScorePanel(parent, colour, shadow, TAlignment::taLeftJustify);
    names->resize(PanelWidth, 51);
    names->SetBorderWidth(3);
    names->SetText({QStringLiteral("Versuche:"), QStringLiteral("gefunden:")});
    TPanel3D* numbers = ScorePanel(names, colour, shadow, TAlignment::taRightJustify);
    // Ends 3 pixels before the panel's right edge, matching the border width: with 96 for the left
    // player it starts at 185 - 3 - 96 = 86, with 93 for the right at 89. The height is 51 - 6 =
    // 45.
    numbers->setGeometry(PanelWidth - 3 - numbersWidth, 3, numbersWidth, 51 - 6);
    numbers->SetText({QString()});
    return {names, numbers};
}

} // namespace

TFooter::TFooter(const GameSession& session, QWidget* parent)
    : QWidget(parent), session_(session), game_(session.Game()) {
    std::tie(PL1, PL2) = PlayerPanels(this, LeftColour, clBlue, 96);
    std::tie(PR1, PR2) = PlayerPanels(this, RightColour, clRed, 93);
    // Hidden until SetUp knows the player count.
    PR1->hide();

    I1 = new QLabel(this);
    I1->setPixmap(QPixmap::fromImage(Artwork::WinnerIcon()));
    I1->setAlignment(Qt::AlignCenter);
    I1->resize(MarkerWidth, 51);
    I1->setAccessibleName(QStringLiteral("Gewinnerzeichen"));
    I1->hide();

    Menu = new TGeminoButton(this);
    Menu->resize(MenuWidth, 30);
    Menu->SetCursor(Qt::PointingHandCursor);
    Menu->SetTabStop(true);
    Menu->SetButtShowFocus(false);
    Menu->SetTextShowFocus(false);
    Menu->SetTextStyle(TTextStyle::taNone);
    Menu->SetTextOffsetHorz(0);
    Menu->SetTextMarkiertColor(clBlack);
    Menu->SetTextGedruecktColor(clBlack);
    Menu->SetTextShadowColor(clWhite);
    Menu->SetTextMarkiertShadowColor(clWhite);
    Menu->SetTextGedruecktShadowColor(clWhite);
    Menu->setFont(BoldFontOfHeight(QStringLiteral("MS Sans Serif"), -16));
    Menu->SetFontColor(LightYellow);
    Menu->SetCaption(QStringLiteral("&Menü"));
    connect(Menu, &TGeminoButton::clicked, this, &TFooter::MenuClick);
}

// In a footer 600 wide the right panel lands at 600 - 2 - 185 = 413 and the button at (600 - 80) /
// 2 = 260. PL2 and PR2 need no move, being children.
void TFooter::resizeEvent(QResizeEvent*) {
    const int w = width();
    PL1->move(Border, Border);
    PR1->move(w - Border - PanelWidth, Border);
    Menu->move((w - MenuWidth) / 2, 12);
}

void TFooter::SetUp() {
    PL1->show();
    PR1->setVisible(game_.PlayerCount() != 1);
    I1->hide();
}

void TFooter::ShowScores() {
    // Two cards make a pair, so 20 cards give "von 10".
    const QString total = QString::number(game_.CardCount() / 2);
    const std::pair<TPanel3D*, int> players[] = {{PL2, 0}, {PR2, 1}};
    for (const auto& [numbers, player] : players) {
        // Add appends, so the old lines must go first. Tries come before pairs to stand beside
        // "Versuche:" and "gefunden:".
        numbers->Text().Clear();
        numbers->Text().Add(QString::number(game_.Tries(player)));
        numbers->Text().Add(QString::number(game_.Pairs(player)) + " von " + total);
    }
    // Read aloud, each player's panels say it all in one sentence; the turn not by colour alone.
    const std::tuple<TPanel3D*, TPanel3D*, int> panels[] = {{PL1, PL2, 0}, {PR1, PR2, 1}};
    for (const auto& [names, numbers, player] : panels) {
        const QString text = ScoreText(player);
        names->setAccessibleName(text);
        numbers->setAccessibleName(text);
    }
    // Player 0 is on the left and player 1 on the right. The side not to move turns grey, captions
    // and numbers alike.
    const bool right = game_.CurrentPlayer() == 1;
    for (TPanel3D* panel : {PL1, PL2})
        panel->SetFontColor(right ? Grey : LeftColour);
    for (TPanel3D* panel : {PR1, PR2})
        panel->SetFontColor(right ? RightColour : Grey);
}

QString TFooter::ScoreText(int player) const {
    // Kept for choosing the word as well: 1 gives "1 Versuch", while 0 and 3 take "Versuche".
    const int tries = game_.Tries(player);
    QString text = QStringLiteral("%1: %2 %3, %4 von %5 gefunden")
                       .arg(PlayerName(session_, player))
                       .arg(tries)
                       .arg(tries == 1 ? QStringLiteral("Versuch") : QStringLiteral("Versuche"))
                       .arg(game_.Pairs(player))
                       .arg(game_.CardCount() / 2);
    // A finished game still has a current player, so the end is tested too.
    if (game_.CurrentPlayer() == player && !game_.IsFinished())
        text += QStringLiteral(", am Zug");
    return text;
}

// Positions come from the width at the time of the call. At 600 wide the marker goes to 187 on the
// left and 275 in the centre.
void TFooter::ShowWinner(WinnerSide side) {
    const int w = width();
    switch (side) {
    case WinnerSide::Left:
        I1->move(Border + PanelWidth, Border);
        break;
    case WinnerSide::Right:
        // Beside the right panel the marker stands at 600 - 2 - 185 - 50 = 363; with that panel
        // hidden it moves out to the edge at 548.
        I1->move(w - Border - (PR1->isVisible() ? PanelWidth : 0) - MarkerWidth, Border);
        break;
    case WinnerSide::Centre:
        I1->move((w - MarkerWidth) / 2, Border);
        break;
    }
    I1->show();
    // In the centre the menu button lies over the marker.
    Menu->raise();
}

void TFooter::MenuClick() {
    QMenu* menu = Menu->PopupMenu();
    if (!menu)
        return;
    // Popup positions are global, so the middle of the button's top edge is mapped from the footer
    // to the screen.
    const QPoint top = mapToGlobal(QPoint(Menu->x() + MenuWidth / 2, Menu->y()));
    // The menu has not been laid out on screen yet, so its hint supplies the size for centring:
    // 120 wide around x 300 starts at 240.
    const QSize size = menu->sizeHint();
    QPoint at(top.x() - size.width() / 2, top.y());
    // Below the button there is no room: the menu opens upwards from the same point.
    if (const QScreen* screen = this->screen();
        at.y() + size.height() > screen->geometry().bottom())
        at.setY(top.y() - size.height());
    menu->popup(at);
}
