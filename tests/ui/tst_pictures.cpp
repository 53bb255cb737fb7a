// The picture lists, drawing into image boxes, and the application icon.

#include "ui/pictures.h"

#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QRect>
#include <QTest>

#include <climits>

#include "tests/ui/window_fixture.h"

using brickcalc::ApplicationIcon;
using brickcalc::ClearImage;
using brickcalc::LoadBrickPictures;
using brickcalc::LoadWallPictures;
using brickcalc::TImageList;

namespace {

// Smallest rectangle that holds every pixel the picture actually paints.
QRect ArtBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 32) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

QImage BoxImage(const QLabel& box) {
    return box.pixmap().toImage();
}

// What a pixel of the picture looks like once laid over white.
QRgb OverWhite(QRgb pixel) {
    const int a = qAlpha(pixel);
    auto channel = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    return qRgb(channel(qRed(pixel)), channel(qGreen(pixel)), channel(qBlue(pixel)));
}

bool Near(QRgb a, QRgb b, int tolerance) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A picture whose every kind of pixel is known: an opaque blue left half, a
// half-transparent red square, and nothing at all elsewhere.
QImage KnownPicture() {
    QImage image(114, 114, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 114; ++y) {
        for (int x = 0; x < 57; ++x) {
            image.setPixel(x, y, qRgba(0, 0, 255, 255));
        }
    }
    for (int y = 10; y < 20; ++y) {
        for (int x = 80; x < 90; ++x) {
            image.setPixel(x, y, qRgba(255, 0, 0, 128));
        }
    }
    return image;
}

}  // namespace

class TestPictures : public QObject {
    Q_OBJECT

  private slots:
    void listSizes();
    void everyPictureIsArtOnTransparency_data();
    void everyPictureIsArtOnTransparency();
    void picturesShowTheirPresets();
    void blockServesBothLastPresets();
    void drawLaysKnownPictureOverWhite();
    void drawLaysEveryPictureOverWhite_data();
    void drawLaysEveryPictureOverWhite();
    void smallPictureSitsTopLeftOnWhite();
    void indexOutsideListLeavesNoImage_data();
    void indexOutsideListLeavesNoImage();
    void clearImageRemovesPicture();
    void missingBoxIsIgnored();
    void applicationIcon();
    void picturesDecodeAtFirstUse();
    void lateDecodingGivesTheSamePictures_data();
    void lateDecodingGivesTheSamePictures();
    void missingResourceGivesBlankPictureInItsPlace();
    void windowDecodesOnlyWhatItShows();
};

void TestPictures::listSizes() {
    QCOMPARE(LoadBrickPictures().count(), 6);
    QCOMPARE(LoadWallPictures().count(), 4);
    QCOMPARE(TImageList().count(), 0);
}

void TestPictures::everyPictureIsArtOnTransparency_data() {
    QTest::addColumn<bool>("brick");
    QTest::addColumn<int>("index");
    for (int i = 0; i < 6; ++i) {
        QTest::addRow("brick %d", i) << true << i;
    }
    for (int i = 0; i < 4; ++i) {
        QTest::addRow("wall %d", i) << false << i;
    }
}

void TestPictures::everyPictureIsArtOnTransparency() {
    QFETCH(bool, brick);
    QFETCH(int, index);
    const QImage image = (brick ? LoadBrickPictures() : LoadWallPictures()).picture(index);

    QCOMPARE(image.size(), QSize(114, 114));
    QVERIFY(image.hasAlphaChannel());
    int clear = 0;
    int painted = 0;
    for (int y = 0; y < 114; ++y) {
        for (int x = 0; x < 114; ++x) {
            const int a = qAlpha(image.pixel(x, y));
            clear += a == 0;
            painted += a >= 128;
        }
    }
    // The corners are background, and even the thinnest line drawing covers
    // far more than a few stray pixels.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(113, 113)), 0);
    QVERIFY2(clear > 114 * 114 / 5, qPrintable(QString::number(clear)));
    QVERIFY2(painted > 114 * 114 / 40, qPrintable(QString::number(painted)));
}

// The order of each list matters: the measured outline of each drawing must
// follow the dimensions of the preset it stands for.
void TestPictures::picturesShowTheirPresets() {
    const TImageList bricks = LoadBrickPictures();
    const QRect single = ArtBounds(bricks.picture(0));
    const QRect oneAndHalf = ArtBounds(bricks.picture(1));
    const QRect twice = ArtBounds(bricks.picture(2));
    const QRect euro = ArtBounds(bricks.picture(3));

    // Same length, growing height: 65, 88, 140 mm.
    QVERIFY(single.height() < oneAndHalf.height());
    QVERIFY(oneAndHalf.height() < twice.height());
    QVERIFY(qAbs(single.width() - twice.width()) <= 2);
    // The euro brick is as high as the single one but narrower, so less of it
    // runs back: its outline is both lower and shorter.
    QVERIFY(euro.height() < single.height());
    QVERIFY(euro.width() < single.width());
    // The same view and scale for every brick: they all stand on one line.
    QCOMPARE(oneAndHalf.bottom(), single.bottom());
    QCOMPARE(twice.bottom(), single.bottom());
    QCOMPARE(euro.bottom(), single.bottom());

    // Walls 120, 250, 380 and 510 mm thick, drawn at one scale.
    const TImageList walls = LoadWallPictures();
    for (int i = 1; i < walls.count(); ++i) {
        QVERIFY2(ArtBounds(walls.picture(i - 1)).width() < ArtBounds(walls.picture(i)).width(),
                 qPrintable(QStringLiteral("wall %1").arg(i)));
    }
}

void TestPictures::blockServesBothLastPresets() {
    const TImageList bricks = LoadBrickPictures();
    QCOMPARE(bricks.picture(4), bricks.picture(5));
    for (int i = 0; i < 4; ++i) {
        QVERIFY(bricks.picture(i) != bricks.picture(4));
        for (int j = i + 1; j < 4; ++j) {
            QVERIFY(bricks.picture(i) != bricks.picture(j));
        }
    }
}

void TestPictures::drawLaysKnownPictureOverWhite() {
    const TImageList list({KnownPicture()});
    QLabel box;
    list.Draw(0, &box);

    const QImage shown = BoxImage(box);
    QCOMPARE(shown.size(), QSize(114, 114));
    QCOMPARE(shown.pixel(0, 0), qRgb(0, 0, 255));
    QCOMPARE(shown.pixel(56, 113), qRgb(0, 0, 255));
    QCOMPARE(shown.pixel(57, 0), qRgb(255, 255, 255));
    QCOMPARE(shown.pixel(113, 113), qRgb(255, 255, 255));
    QVERIFY(Near(shown.pixel(85, 15), qRgb(255, 127, 127), 2));
}

void TestPictures::drawLaysEveryPictureOverWhite_data() {
    everyPictureIsArtOnTransparency_data();
}

void TestPictures::drawLaysEveryPictureOverWhite() {
    QFETCH(bool, brick);
    QFETCH(int, index);
    const TImageList list = brick ? LoadBrickPictures() : LoadWallPictures();
    QLabel box;
    // Whatever the box showed before must not show through.
    TImageList({KnownPicture()}).Draw(0, &box);
    list.Draw(index, &box);

    const QImage art = list.picture(index);
    const QImage shown = BoxImage(box);
    QCOMPARE(shown.size(), QSize(114, 114));
    for (int y = 0; y < 114; ++y) {
        for (int x = 0; x < 114; ++x) {
            const QRgb want = OverWhite(art.pixel(x, y));
            const QRgb got = shown.pixel(x, y);
            if (qAlpha(art.pixel(x, y)) == 0) {
                QCOMPARE(got & 0xffffff, 0xffffffu);
            } else if (!Near(got, want, 2)) {
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2): %3, want %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(got, 8, 16)
                                     .arg(want, 8, 16)));
            }
        }
    }
}

void TestPictures::smallPictureSitsTopLeftOnWhite() {
    QImage dot(10, 10, QImage::Format_ARGB32);
    dot.fill(qRgba(0, 128, 0, 255));
    QLabel box;
    TImageList({dot}).Draw(0, &box);

    const QImage shown = BoxImage(box);
    QCOMPARE(shown.size(), QSize(114, 114));
    QCOMPARE(shown.pixel(0, 0), qRgb(0, 128, 0));
    QCOMPARE(shown.pixel(9, 9), qRgb(0, 128, 0));
    QCOMPARE(shown.pixel(10, 9), qRgb(255, 255, 255));
    QCOMPARE(shown.pixel(57, 57), qRgb(255, 255, 255));
}

void TestPictures::indexOutsideListLeavesNoImage_data() {
    QTest::addColumn<bool>("brick");
    QTest::addColumn<int>("index");
    QTest::newRow("brick -1") << true << -1;
    QTest::newRow("brick 6") << true << 6;
    QTest::newRow("brick INT_MIN") << true << INT_MIN;
    QTest::newRow("wall -1") << false << -1;
    QTest::newRow("wall 4") << false << 4;
    QTest::newRow("wall INT_MAX") << false << INT_MAX;
}

void TestPictures::indexOutsideListLeavesNoImage() {
    QFETCH(bool, brick);
    QFETCH(int, index);
    const TImageList list = brick ? LoadBrickPictures() : LoadWallPictures();

    QLabel fresh;
    list.Draw(index, &fresh);
    QVERIFY(fresh.pixmap().isNull());

    QLabel used;
    list.Draw(0, &used);
    QVERIFY(!used.pixmap().isNull());
    list.Draw(index, &used);
    QVERIFY(used.pixmap().isNull());

    QVERIFY(list.picture(index).isNull());
}

void TestPictures::clearImageRemovesPicture() {
    QLabel box;
    LoadWallPictures().Draw(2, &box);
    QVERIFY(!box.pixmap().isNull());
    ClearImage(&box);
    QVERIFY(box.pixmap().isNull());
    ClearImage(&box);
    QVERIFY(box.pixmap().isNull());
}

void TestPictures::missingBoxIsIgnored() {
    ClearImage(nullptr);
    LoadBrickPictures().Draw(0, nullptr);
    TImageList().Draw(0, nullptr);
    QLabel box;
    TImageList().Draw(0, &box);
    QVERIFY(box.pixmap().isNull());
}

void TestPictures::applicationIcon() {
    const QIcon icon = ApplicationIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));

    const QImage image = icon.pixmap(QSize(16, 16)).toImage();
    QCOMPARE(image.size(), QSize(16, 16));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(image.depth(), 32);
    int clear = 0;
    int solid = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int a = qAlpha(image.pixel(x, y));
            clear += a == 0;
            solid += a == 255;
        }
    }
    QVERIFY(clear > 0);
    QVERIFY(solid > 16 * 16 / 2);
}

// Nothing is decoded until a picture is drawn or asked for; then exactly that
// picture is, and pictures 4 and 5 (one drawing) share one decoding.
void TestPictures::picturesDecodeAtFirstUse() {
    const TImageList bricks = LoadBrickPictures();
    QCOMPARE(bricks.count(), 6);
    for (int i = 0; i < bricks.count(); ++i) {
        QVERIFY2(!bricks.isDecoded(i), qPrintable(QString::number(i)));
    }

    QLabel box;
    bricks.Draw(2, &box);
    QVERIFY(!box.pixmap().isNull());
    for (int i = 0; i < bricks.count(); ++i) {
        QCOMPARE(bricks.isDecoded(i), i == 2);
    }

    const QImage& block = bricks.picture(5);
    QVERIFY(bricks.isDecoded(4));
    QVERIFY(bricks.isDecoded(5));
    QCOMPARE(bricks.picture(4).cacheKey(), block.cacheKey());
    QCOMPARE(bricks.picture(4).constBits(), block.constBits());
    QVERIFY(!bricks.isDecoded(0));

    // Kept once decoded: asking again or drawing again decodes nothing anew.
    const qint64 key = bricks.picture(2).cacheKey();
    bricks.Draw(2, &box);
    QCOMPARE(bricks.picture(2).cacheKey(), key);

    // A copy made before the first use decodes on its own; what either list
    // handed out stays valid while the other decodes.
    const TImageList walls = LoadWallPictures();
    const TImageList copy = walls;
    const QImage& first = walls.picture(0);
    QVERIFY(!copy.isDecoded(0));
    QCOMPARE(copy.picture(0), first);
    copy.picture(3);
    QCOMPARE(first.size(), QSize(114, 114));
    QVERIFY(!walls.isDecoded(3));

    QVERIFY(!bricks.isDecoded(-1));
    QVERIFY(!bricks.isDecoded(6));
    QVERIFY(TImageList({KnownPicture()}).isDecoded(0));
}

void TestPictures::lateDecodingGivesTheSamePictures_data() {
    QTest::addColumn<bool>("brick");
    QTest::newRow("bricks") << true;
    QTest::newRow("walls") << false;
}

// Whatever order the pictures are first used in, each index gives the same
// picture and the same box image as in a list decoded front to back.
void TestPictures::lateDecodingGivesTheSamePictures() {
    QFETCH(bool, brick);
    const TImageList inOrder = brick ? LoadBrickPictures() : LoadWallPictures();
    const TImageList backwards = brick ? LoadBrickPictures() : LoadWallPictures();
    for (int i = 0; i < inOrder.count(); ++i) {
        inOrder.picture(i);
    }
    for (int i = backwards.count() - 1; i >= 0; --i) {
        QLabel fromOrdered;
        QLabel fromBackwards;
        inOrder.Draw(i, &fromOrdered);
        backwards.Draw(i, &fromBackwards);
        QCOMPARE(BoxImage(fromBackwards), BoxImage(fromOrdered));
        QCOMPARE(backwards.picture(i), inOrder.picture(i));
    }
}

void TestPictures::missingResourceGivesBlankPictureInItsPlace() {
    const TImageList list =
        TImageList::FromResources({QStringLiteral("brick_single"),
                                   QStringLiteral("no_such_picture"), QStringLiteral("wall_one")});
    QCOMPARE(list.count(), 3);

    QTest::ignoreMessage(QtWarningMsg, "brickcalc: picture :/art/no_such_picture.png is missing");
    const QImage& blank = list.picture(1);
    QCOMPARE(blank.size(), QSize(114, 114));
    QVERIFY(blank.hasAlphaChannel());
    QCOMPARE(ArtBounds(blank), QRect());

    QLabel box;
    list.Draw(1, &box);
    QImage white(114, 114, QImage::Format_RGB32);
    white.fill(Qt::white);
    QCOMPARE(BoxImage(box).convertToFormat(QImage::Format_RGB32), white);

    // The pictures around it keep their places.
    QCOMPARE(list.picture(0), LoadBrickPictures().picture(0));
    QCOMPARE(list.picture(2), LoadWallPictures().picture(1));
}

// The first display shows brick picture 0 and wall picture 0 and decodes no
// other; choosing another brick decodes its picture when it is shown.
void TestPictures::windowDecodesOnlyWhatItShows() {
    brickcalc::test::TWindowFixture f;
    const TImageList& bricks = f.form().ImageListBrick();
    const TImageList& walls = f.form().ImageListWall();
    for (int i = 0; i < bricks.count(); ++i) {
        QCOMPARE(bricks.isDecoded(i), i == 0);
    }
    for (int i = 0; i < walls.count(); ++i) {
        QCOMPARE(walls.isDecoded(i), i == 0);
    }
    auto* image = f.get<QLabel>("ImageBrick");
    QCOMPARE(BoxImage(*image).size(), QSize(114, 114));

    auto* list = f.get<QComboBox>("ComboBox_Brick");
    list->setCurrentIndex(4);
    emit list->activated(4);
    QVERIFY(bricks.isDecoded(3));
    QVERIFY(!bricks.isDecoded(1));
    QLabel expected;
    bricks.Draw(3, &expected);
    QCOMPARE(BoxImage(*image), BoxImage(expected));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
