// Build step: draws the program's mark (the icon's three red stripes) as the desktop icon theme's
// PNG sizes and as an SVG, from the same artwork code as the window icon.
#include "artwork/PaintKit.h"

#include <QDir>
#include <QGuiApplication>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int GridSize = 32;
// The stripes' box in the 32-pixel window icon; every size is that picture scaled.
const QRectF StripeBox(1, 3, 30, 26);

void PaintMark(QPainter& painter, qreal size) {
    painter.scale(size / GridSize, size / GridSize);
    Artwork::Kit::RedStripes(painter, StripeBox);
}

bool WritePng(const QString& folder, int size) {
    const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
    if (!QDir().mkpath(dir))
        return false;
    QImage image = Artwork::Kit::NewTransparent(size, size);
    {
        QPainter painter(&image);
        PaintMark(painter, size);
    }
    return image.save(dir + QStringLiteral("/gemino.png"), "PNG");
}

bool WriteSvg(const QString& folder) {
    const QString dir = folder + QStringLiteral("/hicolor/scalable/apps");
    if (!QDir().mkpath(dir))
        return false;
    QSvgGenerator svg;
    svg.setFileName(dir + QStringLiteral("/gemino.svg"));
    svg.setSize(QSize(GridSize, GridSize));
    svg.setViewBox(QRectF(0, 0, GridSize, GridSize));
    svg.setTitle(QStringLiteral("Gemino"));
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    PaintMark(painter, GridSize);
    return painter.end();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: MakeIcons <folder> <size>...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || !WritePng(folder, size)) {
            std::fprintf(stderr, "cannot write the %s pixel icon into %s\n", argv[i], argv[1]);
            return 1;
        }
    }
    if (!WriteSvg(folder)) {
        std::fprintf(stderr, "cannot write the SVG icon into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
