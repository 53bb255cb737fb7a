#include "ui/pictures.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "engine/form_data.h"
#include "ui/utf8_text.h"

namespace brickcalc {
namespace {

constexpr int kPictureSide = 114;
constexpr int kBlendBand = kPictureSide / 2 + 1;

// The drawings of a picture list, named as in the form's tables.
QStringList PictureNames(std::span<const std::string_view> files) {
    QStringList names;
    for (const std::string_view file : files) {
        names << FromUtf8(file);
    }
    return names;
}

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

TImageList::TImageList(QList<QImage> pictures) {
    entries_.reserve(static_cast<std::size_t>(pictures.size()));
    for (QImage& image : pictures) {
        entries_.push_back({QString(), std::move(image), true});
    }
}

TImageList TImageList::FromResources(const QStringList& names) {
    TImageList list;
    list.entries_.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names) {
        list.entries_.push_back({name, QImage(), false});
    }
    return list;
}

int TImageList::count() const {
    return static_cast<int>(entries_.size());
}

const QImage& TImageList::picture(int index) const {
    static const QImage kNoPicture;
    if (index < 0 || index >= count()) {
        return kNoPicture;
    }
    TEntry& entry = entries_[static_cast<std::size_t>(index)];
    if (!entry.decoded) {
        entry.image = LoadPicture(entry.resource);
        entry.decoded = true;
        // Entries of the same drawing get the same pixels, not a second
        // decoding of them.
        for (TEntry& twin : entries_) {
            if (!twin.decoded && twin.resource == entry.resource) {
                twin.image = entry.image;
                twin.decoded = true;
            }
        }
    }
    return entry.image;
}

bool TImageList::isDecoded(int index) const {
    return index >= 0 && index < count() && entries_[static_cast<std::size_t>(index)].decoded;
}

void TImageList::Draw(int index, QLabel* box) const {
    if (box == nullptr) {
        return;
    }
    ClearImage(box);
    if (index < 0 || index >= count()) {
        return;
    }
    const QImage& art = picture(index);
    // A fresh opaque canvas every time: what the box showed before must not
    // shine through the transparent parts of the new picture.
    QImage canvas(kPictureSide, kPictureSide, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // In bands of fewer than 96 rows: Qt blends a taller image on worker
        // threads, which it starts for the purpose the first time, and the
        // threads cost the start-up more than blending the picture here.
        // Each pixel is blended on its own, so the bands change nothing.
        QPainter painter(&canvas);
        for (int top = 0; top < art.height(); top += kBlendBand) {
            painter.drawImage(QPoint(0, top), art,
                              QRect(0, top, art.width(), std::min(kBlendBand, art.height() - top)));
        }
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
    return TImageList::FromResources(PictureNames(kBrickPictureFiles));
}

TImageList LoadWallPictures() {
    return TImageList::FromResources(PictureNames(kWallPictureFiles));
}

QIcon ApplicationIcon() {
    // From the pixmap rather than the file name: a file name makes Qt look
    // through its icon-engine plugins for one that takes the suffix, which
    // every start would pay for a PNG that Qt reads itself anyway.
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/art/brickcalc.png")));
    return icon;
}

}  // namespace brickcalc
