// Build-time renderer of the program's artwork.
//
// The pictures and the icon are drawn as SVG in assets/. The build runs this
// tool once per picture: it reads one SVG, paints it onto a square image of
// the requested size whose every pixel starts fully transparent, and writes a
// 32-bit PNG with alpha. The window library compiles those PNGs in as
// resources, so the program itself never loads an SVG and never needs QtSvg.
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
    if (!result.save(&file, "PNG")) {
        file.cancelWriting();
        return Fail(QStringLiteral("cannot encode PNG '%1'").arg(output));
    }
    if (!file.commit()) {
        return Fail(QStringLiteral("cannot write '%1': %2").arg(output, file.errorString()));
    }
    return 0;
}
