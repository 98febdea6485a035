#include "Deck_U.h"

#include <QCheckBox>

TDeckkarten::TDeckkarten(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Deckblatt bearbeiten"));
    setFixedSize(652, 473);
    CB_Auto = new QCheckBox(QStringLiteral("A&utospeichern"), this);
    CB_Auto->setGeometry(460, 443, 120, 20);
    CB_Auto->setChecked(true);
}
