// The window platform the program asks Qt for, from the environment: X11
// first wherever the desktop offers an X display, the user's own
// QT_QPA_PLATFORM untouched, and Qt's own choice on a desktop without X11.
#include <QTest>

#include "ui/application.h"

class TestPlatform : public QObject {
    Q_OBJECT

  private slots:
    void choice_data();
    void choice();
};

void TestPlatform::choice_data() {
    QTest::addColumn<QByteArray>("requested");  // "-": unset
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("chosen");  // "-": Qt's own choice
    QTest::newRow("GNOME or Plasma: Wayland with XWayland")
        << QByteArray("-") << QByteArray(":0") << QByteArray("xcb;wayland");
    QTest::newRow("an X11 desktop")
        << QByteArray("-") << QByteArray(":1") << QByteArray("xcb;wayland");
    QTest::newRow("Wayland alone") << QByteArray("-") << QByteArray("-") << QByteArray("-");
    QTest::newRow("an empty DISPLAY is none")
        << QByteArray("-") << QByteArray("") << QByteArray("-");
    QTest::newRow("the user asks for Wayland")
        << QByteArray("wayland") << QByteArray(":0") << QByteArray("-");
    QTest::newRow("the user asks for X11")
        << QByteArray("xcb") << QByteArray("-") << QByteArray("-");
    QTest::newRow("an empty request is none")
        << QByteArray("") << QByteArray(":0") << QByteArray("xcb;wayland");
}

void TestPlatform::choice() {
    QFETCH(QByteArray, requested);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, chosen);
    const char* platform =
        brickcalc::ChoosePlatform(requested == "-" ? nullptr : requested.constData(),
                                  display == "-" ? nullptr : display.constData());
    if (chosen == "-") {
        QVERIFY(platform == nullptr);
    } else {
        QVERIFY(platform != nullptr);
        QCOMPARE(QByteArray(platform), chosen);
    }
}

QTEST_APPLESS_MAIN(TestPlatform)
#include "tst_platform.moc"
