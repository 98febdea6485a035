// The yardstick for the start-up time: a bare Qt window of the start-up window's size.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(281, 321);
    window.show();
    return QApplication::exec();
}
