// SVG: Qt's SVG renderer draws the picture from the file's own bytes only.
#include "metafile/MetafileRender.h"
#include "metafile/SvgDraw.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

namespace {

// The raster formats an <image> may hold, by the bytes their files start with, as
// QImageReader names them. Their readers draw only the bytes they are given. SVG is not among
// them: Qt's renderer would draw it through its image plugin as a second document, which reads
// the files it names itself.
const char* RasterFormatOf(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return "jpeg";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return "gif";
    if (bytes.startsWith("BM"))
        return "bmp";
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "webp";
    return nullptr;
}

// The reference made anew as "data:image/FORMAT;base64,..." when it is a base64 data: URI
// holding a picture of a raster format; empty for anything else. Qt's renderer decodes what
// follows a URI's last "base64,", which need not be what was checked here; from the new URI it
// decodes exactly the bytes checked.
QString RasterDataUri(QStringView reference) {
    if (!reference.startsWith(u"data:"))
        return {};
    const qsizetype comma = reference.indexOf(u',');
    if (comma < 0 || !reference.first(comma).endsWith(u";base64", Qt::CaseInsensitive))
        return {};
    const QByteArray bytes = QByteArray::fromBase64(reference.sliced(comma + 1).toLatin1());
    const char* format = RasterFormatOf(bytes);
    if (format == nullptr)
        return {};
    // Qt's renderer ignores the URI's media type and lets QImage::fromData choose the reader by
    // the bytes: the reader chosen must be that format's, never the SVG plugin.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    if (QImageReader(&buffer).format() != format)
        return {};
    return QStringLiteral("data:image/%1;base64,").arg(QLatin1String(format)) +
           QLatin1String(bytes.toBase64());
}

// An <image> that names a file makes Qt's renderer open it: a FIFO or a device blocks it for
// good, a large picture passes every size check, and any picture on the machine would end up in
// a list that is passed on. Only a picture the SVG holds itself may stay: the attributes with
// each reference made a RasterDataUri, or none when there is no reference or one is no such URI.
std::optional<QXmlStreamAttributes> OwnImageAttributes(const QXmlStreamAttributes& attributes) {
    QXmlStreamAttributes own;
    bool referenced = false;
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (attribute.name() != u"href") {
            own.append(attribute);
            continue;
        }
        const QString uri = RasterDataUri(attribute.value());
        if (uri.isEmpty())
            return std::nullopt;
        own.append(attribute.qualifiedName().toString(), uri);
        referenced = true;
    }
    if (!referenced)
        return std::nullopt;
    return own;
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
        if (token == QXmlStreamReader::StartElement && reader.name() == u"image") {
            const std::optional<QXmlStreamAttributes> kept =
                OwnImageAttributes(reader.attributes());
            if (!kept) {
                leftOut = 1;
                continue;
            }
            // As writeCurrentToken writes an element, with the references made anew.
            writer.writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
            writer.writeAttributes(*kept);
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
