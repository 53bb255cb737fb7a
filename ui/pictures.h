// The window's two picture lists and the application icon.
//
// The pictures are drawn for this program (SVG sources in assets/), rendered
// to 114 x 114 images with transparency when the program is built, and
// compiled in as Qt resources; the lists load them once, when the window is
// built. Drawing picture i into an image box gives the box a new 114 x 114
// white image with the picture drawn over it, so transparent parts show
// white; an index outside the list leaves the box with no image at all.
#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

class QLabel;

namespace brickcalc {

class TImageList {
  public:
    TImageList() = default;
    explicit TImageList(QList<QImage> pictures);

    int count() const;
    const QImage& picture(int index) const;

    // Clears the box and, for 0 <= index < count(), draws the picture into it.
    void Draw(int index, QLabel* box) const;

  private:
    QList<QImage> pictures_;
};

// Removes any image from the box; its area then shows the group's background.
void ClearImage(QLabel* box);

TImageList LoadBrickPictures();  // 6 pictures, picture k for brick item k + 1
TImageList LoadWallPictures();   // 4 pictures, walls 0.5, 1, 1.5 and 2 bricks thick
QIcon ApplicationIcon();         // 16 x 16, 32 bits with transparency

}  // namespace brickcalc
