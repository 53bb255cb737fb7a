#include "ui/pictures.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

#include <utility>

namespace brickcalc {
namespace {

constexpr int kPictureSide = 114;

// The PNGs are compiled in, so a missing one means a broken build rather than
// a user's mistake. The list still gets a (blank) picture in that place: the
// indexes of the remaining pictures must keep meaning the same brick or wall.
QImage LoadPicture(const QString& name) {
    const QString path = QStringLiteral(":/art/%1.png").arg(name);
    QImage image(path);
    if (image.isNull()) {
        qWarning("brickcalc: picture %s is missing", qPrintable(path));
        image = QImage(kPictureSide, kPictureSide, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TImageList::TImageList(QList<QImage> pictures) : pictures_(std::move(pictures)) {}

int TImageList::count() const {
    return static_cast<int>(pictures_.size());
}

const QImage& TImageList::picture(int index) const {
    static const QImage kNoPicture;
    if (index < 0 || index >= count()) {
        return kNoPicture;
    }
    return pictures_.at(index);
}

void TImageList::Draw(int index, QLabel* box) const {
    if (box == nullptr) {
        return;
    }
    ClearImage(box);
    if (index < 0 || index >= count()) {
        return;
    }
    // A fresh opaque canvas every time: what the box showed before must not
    // shine through the transparent parts of the new picture.
    QImage canvas(kPictureSide, kPictureSide, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.drawImage(0, 0, pictures_.at(index));
    }
    box->setPixmap(QPixmap::fromImage(canvas));
}

void ClearImage(QLabel* box) {
    if (box != nullptr) {
        box->clear();
    }
}

TImageList LoadBrickPictures() {
    // Two presets (the modular and the three-core silicate brick) share the
    // block drawing; the list keeps one copy of its pixels for both.
    const QImage block = LoadPicture(QStringLiteral("block_hollow"));
    return TImageList({
        LoadPicture(QStringLiteral("brick_single")),
        LoadPicture(QStringLiteral("brick_one_and_half")),
        LoadPicture(QStringLiteral("brick_double")),
        LoadPicture(QStringLiteral("brick_euro")),
        block,
        block,
    });
}

TImageList LoadWallPictures() {
    return TImageList({
        LoadPicture(QStringLiteral("wall_half")),
        LoadPicture(QStringLiteral("wall_one")),
        LoadPicture(QStringLiteral("wall_one_and_half")),
        LoadPicture(QStringLiteral("wall_two")),
    });
}

QIcon ApplicationIcon() {
    return QIcon(QStringLiteral(":/art/brickcalc.png"));
}

}  // namespace brickcalc
