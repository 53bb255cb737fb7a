// The window's two picture lists and the application icon.
//
// The pictures are drawn for this program (SVG sources in assets/), rendered
// to 114 x 114 images with transparency when the program is built, and
// compiled in as Qt resources. A list built from resource names knows its
// count and indexes at once but decodes a picture only when it is first drawn
// or asked for, and keeps it from then on: the first display shows one brick
// and one wall, and most users never look at the other seven. Drawing picture
// i into an image box gives the box a new 114 x 114 white image with the
// picture drawn over it, so transparent parts show white; an index outside
// the list leaves the box with no image at all.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QLabel;

namespace brickcalc {

// Used on the GUI thread only: the first use of a picture decodes it, even
// through a const list.
class TImageList {
  public:
    TImageList() = default;
    // Pictures at hand, in list order.
    explicit TImageList(QList<QImage> pictures);
    // Pictures of the resources :/art/<name>.argb, in list order, each decoded
    // at its first use. Entries that name the same resource share one decoded
    // image. A resource that is missing gives a blank picture in its place.
    static TImageList FromResources(const QStringList& names);

    int count() const;
    // The picture at `index` (decoding it if need be); a null image outside
    // the list.
    const QImage& picture(int index) const;
    // Whether `index` has been decoded already; always true for pictures
    // given at hand.
    bool isDecoded(int index) const;

    // Clears the box and, for 0 <= index < count(), draws the picture into it.
    void Draw(int index, QLabel* box) const;

  private:
    struct TEntry {
        QString resource;  // empty for a picture given at hand
        QImage image;
        bool decoded = false;
    };
    // A vector and not a QList: picture() hands out references into it. A
    // QList shares its entries with copies of the list and copies them away
    // at the first decoding, which would leave earlier references pointing
    // into whichever copy outlives the other.
    mutable std::vector<TEntry> entries_;
};

// Removes any image from the box; its area then shows the group's background.
void ClearImage(QLabel* box);

TImageList LoadBrickPictures();  // 6 pictures, picture k for brick item k + 1
TImageList LoadWallPictures();   // 4 pictures, walls 0.5, 1, 1.5 and 2 bricks thick
QIcon ApplicationIcon();         // 16 x 16, 32 bits with transparency

}  // namespace brickcalc
