// Build step: draws the default card faces and card backs and writes them as picture lists.
#include "artwork/DefaultLists.h"
#include "platform/Errors.h"
#include "settings/Settings.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeDefaultLists <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    try {
        WriteDefaultLists(folder + '/' + DefaultSpielFile, folder + '/' + DefaultDeckFile);
    } catch (const EGeminoError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
