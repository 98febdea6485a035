// The card-back editor window "neues Deckblatt auswählen".
#pragma once

#include <QDialog>

class QCheckBox;

class TDeckkarten : public QDialog {
    Q_OBJECT

public:
    explicit TDeckkarten(QWidget* parent = nullptr);

    // "A&utospeichern": store the card-back list without asking when the editor closes.
    QCheckBox* CB_Auto;
    bool Changed = false;
};
