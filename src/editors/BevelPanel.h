// A plain panel in the button-face colour, optionally with a lowered one-pixel bevel inside its
// border.
#pragma once

#include <QWidget>

class BevelPanel : public QWidget {
    Q_OBJECT

public:
    // With a bevel, it is drawn border pixels in from the edge; children go inside it.
    BevelPanel(QWidget* parent, int border, bool loweredBevel);

    // The area inside border and bevel.
    QRect ContentRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int border_;
    bool bevel_;
};
