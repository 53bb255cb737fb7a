// Build-time renderer of the program's artwork.
//
// The pictures and the icon are drawn as SVG in assets/. The build runs this
// tool once per picture: it reads one SVG, paints it onto a square image of
// the requested size whose every pixel starts fully transparent, and writes a
// 32-bit PNG with alpha. The window library compiles those PNGs in as
// resources, so the program itself never loads an SVG and never needs QtSvg.
//
// The PNG's rows carry no filter (Qt's own writer lets libpng choose one per
// row, mostly Paeth): the program decodes the pictures it shows before its
// first paint, and undoing the filters cost it more than inflating the few
// more bytes the rows take without them. Nothing of the picture changes; any
// PNG reader reads it.
//
// Usage: render_art <size in px> <input.svg> <output.png>
// Exit code 0 only when the PNG was written completely; anything else leaves
// no output file behind, so a failed build step is not mistaken for a done one.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QStringList>
#include <QSvgRenderer>

#include <cstdio>

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "render_art: %s\n", qPrintable(message));
    return 1;
}

void AppendBigEndian32(QByteArray& out, quint32 value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.append(static_cast<char>((value >> shift) & 0xFF));
    }
}

// The CRC of PNG chunks (ISO 3309, reflected polynomial 0xEDB88320).
quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

void AppendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    AppendBigEndian32(png, static_cast<quint32>(data.size()));
    const QByteArray body = QByteArray(type, 4) + data;
    png += body;
    AppendBigEndian32(png, Crc32(body));
}

// `image` (straight alpha) as an 8-bit RGBA PNG whose rows carry filter 0 in
// a zlib stream, with the physical size Qt's own writer records.
QByteArray UnfilteredPng(const QImage& image) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const int rowBytes = rgba.width() * 4;
    QByteArray raw;
    raw.reserve((rowBytes + 1) * rgba.height());
    for (int y = 0; y < rgba.height(); ++y) {
        raw.append('\0');
        raw.append(reinterpret_cast<const char*>(rgba.constScanLine(y)), rowBytes);
    }
    // qCompress puts the length in front of a zlib stream.
    const QByteArray zlib = qCompress(raw, 9).mid(4);

    QByteArray header;
    AppendBigEndian32(header, static_cast<quint32>(rgba.width()));
    AppendBigEndian32(header, static_cast<quint32>(rgba.height()));
    header.append("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, filter set 0, no interlace
    QByteArray physical;
    AppendBigEndian32(physical, static_cast<quint32>(image.dotsPerMeterX()));
    AppendBigEndian32(physical, static_cast<quint32>(image.dotsPerMeterY()));
    physical.append('\x01');  // per metre

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "pHYs", physical);
    AppendChunk(png, "IDAT", zlib);
    AppendChunk(png, "IEND", QByteArray());
    return png;
}

}  // namespace

int main(int argc, char* argv[]) {
    // No platform plugin is needed: painting onto a QImage is pure raster.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        return Fail(QStringLiteral("usage: render_art <size> <input.svg> <output.png>"));
    }

    bool sizeOk = false;
    const int size = args.at(1).toInt(&sizeOk);
    // Anything beyond an icon-theme size is a typo in the build, not a picture.
    if (!sizeOk || size < 1 || size > 1024) {
        return Fail(QStringLiteral("bad size '%1'").arg(args.at(1)));
    }
    const QString input = args.at(2);
    const QString output = args.at(3);

    QSvgRenderer renderer(input);
    if (!renderer.isValid()) {
        return Fail(QStringLiteral("cannot read SVG '%1'").arg(input));
    }
    // A non-square drawing keeps its shape and sits centred rather than being
    // stretched into the square.
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }
    // Straight (non-premultiplied) alpha is what a PNG stores and what the
    // program's loader hands back.
    const QImage result = image.convertToFormat(QImage::Format_ARGB32);

    const QFileInfo target(output);
    if (!QDir().mkpath(target.absolutePath())) {
        return Fail(QStringLiteral("cannot create directory '%1'").arg(target.absolutePath()));
    }
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly)) {
        return Fail(QStringLiteral("cannot write '%1': %2").arg(output, file.errorString()));
    }
    const QByteArray png = UnfilteredPng(result);
    if (file.write(png) != png.size()) {
        file.cancelWriting();
        return Fail(QStringLiteral("cannot encode PNG '%1'").arg(output));
    }
    if (!file.commit()) {
        return Fail(QStringLiteral("cannot write '%1': %2").arg(output, file.errorString()));
    }
    return 0;
}
