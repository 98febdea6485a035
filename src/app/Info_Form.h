// The about box: title, version and contact lines on a stone background; a click closes it.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class TLabel3D;
class TPanel3D;

// "Version:   " and the four numbers joined by dots.
QString VersionCaption(int major, int minor, int release, int build);

class TInfo : public QWidget {
    Q_OBJECT

public:
    explicit TInfo(QWidget* parent = nullptr);

    // Hides the box and gives the keyboard back to the window that had it before the box showed.
    void TextClick();

    TPanel3D* Text;
    QLabel* Image1;
    TLabel3D* Label3D1;
    TLabel3D* Ver;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Without a window manager nobody hands the keyboard back when the box goes.
    QPointer<QWidget> keyboardBefore_;
};
