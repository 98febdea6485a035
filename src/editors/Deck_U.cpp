#include "Deck_U.h"

#include "EditorFrame.h"

#include <QCheckBox>

TDeckkarten::TDeckkarten(QWidget* parent) : QDialog(parent) {
    SetUpEditorFrame(*this);
    setWindowTitle(QStringLiteral("neues Deckblatt auswählen"));
    CB_Auto = new QCheckBox(QStringLiteral("A&utospeichern"), this);
    // In the command row of the bottom bar, which starts 438 pixels down.
    CB_Auto->setGeometry(260, 438 + 10, 97, 17);
    CB_Auto->setChecked(true);
}
