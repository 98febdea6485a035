// Chooses the renderer by name or magic bytes and checks natural sizes.
#include "metafile/MetafileRender.h"

#include <QFileInfo>
#include <QtEndian>

#include <cmath>

namespace {

// Does no bounds check: the caller must have made sure that data holds offset + 4 bytes. The value
// comes out the same on a host of either byte order.
quint32 Read32(const QByteArray& data, qsizetype offset) {
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

quint16 Read16(const QByteArray& data, qsizetype offset) {
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

// The length test has to come first, as the last read takes bytes 40 to 43. Read as little-endian,
// the bytes 20 45 4D 46 (" EMF") give 0x464D4520.
bool LooksLikeEmf(const QByteArray& data) {
    // EMR_HEADER record type 1, then " EMF" at byte 40.
    return data.size() >= 44 && Read32(data, 0) == 1 && Read32(data, 40) == 0x464D4520;
}

bool LooksLikeWmf(const QByteArray& data) {
    // Four bytes are enough for this test, so a file cut off right after the key still counts as
    // WMF here.
    if (data.size() >= 4 && Read32(data, 0) == 0x9AC6CDD7)
        return true; // placeable header
    // Plain header: type memory (1) or disk (2), header size 9 words.
    return data.size() >= 18 && (Read16(data, 0) == 1 || Read16(data, 0) == 2) &&
           Read16(data, 2) == 9;
}

} // namespace

// A known extension wins without a look at the data: an EMF named "a.wmf" goes to RenderWmf.
MetafileKind MetafileKindOf(const QString& fileName, const QByteArray& data) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("emf"))
        return MetafileKind::Emf;
    if (suffix == QLatin1String("wmf"))
        return MetafileKind::Wmf;
    if (suffix == QLatin1String("svg"))
        return MetafileKind::Svg;
    if (LooksLikeEmf(data))
        return MetafileKind::Emf;
    if (LooksLikeWmf(data))
        return MetafileKind::Wmf;
    // An SVG under any other extension ends here too, since only EMF and WMF are told by their
    // bytes.
    return MetafileKind::Unknown;
}

QSize CheckedNaturalSize(double width, double height) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double w = std::nearbyint(width);
    const double h = std::nearbyint(height);
    // Written as a negation so that NaN, which fails every comparison, is refused too. A side of
    // 0.5 rounds to 0 and is refused.
    if (!(w >= 1 && h >= 1))
        throw MetafileRenderError("das Bild hat keine Fläche");
    // Tested after rounding: 10000.5 becomes 10000 and passes, 10000.6 becomes 10001 and fails.
    // Infinity is caught here as well.
    if (w > kMaxMetafileSide || h > kMaxMetafileSide) {
        const auto shown = [](double v) { return QString::number(v, 'f', 0); };
        throw MetafileRenderError(QStringLiteral("die natürliche Größe von %1 × %2 Pixeln ist zu "
                                                 "groß (höchstens %3 Pixel je Seite)")
                                      .arg(shown(w), shown(h))
                                      .arg(kMaxMetafileSide)
                                      .toStdString());
    }
    // Both sides are whole numbers from 1 to kMaxMetafileSide by now, so the casts lose nothing
    // and cannot overflow.
    return QSize(int(w), int(h));
}

std::string TooLargeForMemory(QSize size) {
    if (size.isEmpty())
        return "zu wenig Speicher für das Bild, es ist zu groß";
    return QStringLiteral("zu wenig Speicher für das Bild von %1 × %2 Pixeln, es ist zu groß")
        .arg(size.width())
        .arg(size.height())
        .toStdString();
}

DrawnPicture RenderMetafileData(const QString& fileName, const QByteArray& data, DrawSize size) {
    switch (MetafileKindOf(fileName, data)) {
    case MetafileKind::Emf:
        return RenderEmf(data, size);
    case MetafileKind::Wmf:
        return RenderWmf(data, size);
    case MetafileKind::Svg:
        return RenderSvg(data, size);
    case MetafileKind::Unknown:
        break;
    }
    throw MetafileRenderError("die Datei ist weder eine EMF- noch eine WMF-Datei");
}
