// SVG: Qt's SVG renderer draws the picture from the file's own bytes only.
#include "MetafileRender.h"
#include "SvgDraw.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// An <image> that names a file makes Qt's renderer open it: a FIFO or a device blocks it for
// good, a large picture passes every size check, and any picture on the machine would end up in
// a list that is passed on. Only a picture the SVG holds itself may stay.
bool HoldsItsPicture(const QXmlStreamAttributes& attributes) {
    bool referenced = false;
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (attribute.name() != u"href")
            continue;
        if (!attribute.value().startsWith(u"data:"))
            return false;
        referenced = true;
    }
    return referenced;
}

} // namespace

QByteArray SvgOwnBytes(const QByteArray& svg) {
    QXmlStreamReader reader(svg);
    // Qt's renderer reads with the same setting: names as written, whatever their prefix means.
    reader.setNamespaceProcessing(false);
    // Each use of an entity may expand to QXmlStreamReader's limit of 4096 characters, so a small
    // file could grow a thousandfold and keep Qt's renderer reading for long. No real picture
    // grows like that. (The reader takes in one text node whole: there only the helper's memory
    // limit stops it.)
    const qsizetype largest = 8 * svg.size() + 1024 * 1024;
    QByteArray own;
    QXmlStreamWriter writer(&own);
    int leftOut = 0; // how deep inside a left-out element the reader is
    while (!reader.atEnd() && own.size() <= largest) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (leftOut > 0) {
            leftOut += token == QXmlStreamReader::StartElement ? 1
                       : token == QXmlStreamReader::EndElement ? -1
                                                               : 0;
            continue;
        }
        if (token == QXmlStreamReader::StartElement && reader.name() == u"image" &&
            !HoldsItsPicture(reader.attributes())) {
            leftOut = 1;
            continue;
        }
        if (token == QXmlStreamReader::StartElement || token == QXmlStreamReader::EndElement ||
            token == QXmlStreamReader::Characters)
            writer.writeCurrentToken(reader);
    }
    return reader.hasError() || own.size() > largest ? QByteArray() : own;
}

DrawnPicture DrawSvg(const QByteArray& svg, DrawSize size, const char* damaged, QSize natural) {
    QSvgRenderer renderer(SvgOwnBytes(svg));
    if (!renderer.isValid())
        throw MetafileRenderError(damaged);
    if (!natural.isValid()) {
        const QSize own = renderer.defaultSize();
        natural = CheckedNaturalSize(own.width(), own.height());
    }
    const QSize drawn = DrawnSize(natural, size);
    QImage image(drawn, QImage::Format_RGB32);
    if (image.isNull())
        throw MetafileRenderError(TooLargeForMemory(drawn));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Stretched over the whole picture: the natural size keeps the SVG's proportions, and EMF's
    // frame is what playing a metafile into a rectangle fills.
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(drawn)));
    painter.end();
    return {image, natural};
}

DrawnPicture RenderSvg(const QByteArray& data, DrawSize size) {
    return DrawSvg(data, size, "sie ist beschädigt oder kein SVG-Bild");
}
