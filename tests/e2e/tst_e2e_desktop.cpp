// The program among the desktop's windows: hints that lie over controls and
// clicks meant for those controls, and where the window opens on screens of
// the sizes users have. These need real window stacking and a window manager's
// frame, which the offscreen platform does not have.
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLibraryInfo>
#include <QTest>

#include <signal.h>

#include "engine/form_data.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/form_driver.h"
#include "ui/layout_table.h"
#include "ui/link_label.h"

using namespace brickcalc;
using namespace brickcalc::e2e;

namespace {

QString Describe(const QRect& r) {
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The command strip at the column's foot, in the window's logical pixels:
// its top when the column shows its whole stack (every optional group
// folded), the buttons' middles, and where the link's text starts.
constexpr int kPanelTop = 5 + 99 + 265 + 3 * kFoldedHeight;
constexpr int kPanelHeight = 33;
constexpr QPoint kCalcInPanel(10 + 75 / 2, 8 + 25 / 2);
constexpr QPoint kPrintInPanel(95 + 75 / 2, 8 + 25 / 2);
constexpr int kLinkX = 395;
constexpr int kLinkY = 13;

// Waits until the window stands still with its whole frame in `area` (the
// program may move and size it once after it first shows); its client area
// and frame.
bool WaitForFrameInside(const TXSession& x, const QString& id, const QRect& area, TWindowInfo* info,
                        QRect* frame) {
    QMargins extents;
    return WaitUntil(
        [&] {
            const QRect before = *frame;
            if (!x.windowInfo(id, info) || !x.frameExtents(id, &extents)) {
                return false;
            }
            *frame = info->client.marginsAdded(extents);
            return *frame == before && area.contains(*frame);
        },
        10000, 200);
}

// What a screenshot shows of the site link in `region`: the background (the
// region's commonest colour), the box of every pixel that stands out from it,
// the one that stands out most (the text's own colour, in the middle of a
// stroke) and whether one row of that box is drawn nearly all along (an
// underline: no row of the text's letters is).
struct TLinkPixels {
    QColor background;
    QColor text;
    QRect box;
    bool underlined = false;
};

TLinkPixels ReadLink(const QImage& shot, const QRect& region) {
    TLinkPixels link;
    QHash<QRgb, int> counts;
    const QRect r = region.intersected(shot.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            ++counts[shot.pixel(x, y) | 0xff000000u];
        }
    }
    QRgb common = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
    }
    link.background = QColor::fromRgb(common);
    // Anti-aliased edges stand out a little; the strokes' own pixels a lot.
    constexpr double kInk = 1.5;
    double best = 1.0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = QColor::fromRgb(shot.pixel(x, y));
            const double ratio = ContrastRatio(c, link.background);
            if (ratio >= kInk) {
                link.box |= QRect(x, y, 1, 1);
            }
            if (ratio > best) {
                best = ratio;
                link.text = c;
            }
        }
    }
    for (int y = link.box.top(); y <= link.box.bottom() && !link.box.isEmpty(); ++y) {
        int drawn = 0;
        for (int x = link.box.left(); x <= link.box.right(); ++x) {
            drawn += ContrastRatio(QColor::fromRgb(shot.pixel(x, y)), link.background) >= kInk;
        }
        link.underlined = link.underlined || drawn * 10 >= link.box.width() * 9;
    }
    return link;
}

// A logical point of the window's client area on the screen, at `factor`.
QPoint OnScreen(const QRect& client, QPoint logical, double factor) {
    return client.topLeft() + QPoint(qRound(logical.x() * factor), qRound(logical.y() * factor));
}

// A folder holding an `xdg-open` that writes down what it is asked to open
// (Qt opens addresses with the desktop's xdg-open), first on PATH in `env`;
// the file it writes to.
QString FakeOpener(const QTemporaryDir& dir, QProcessEnvironment* env) {
    const QString opened = dir.filePath(QStringLiteral("opened"));
    const QString script = dir.filePath(QStringLiteral("xdg-open"));
    QFile file(script);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened).toUtf8());
        file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
    }
    env->insert(QStringLiteral("PATH"),
                dir.path() + QLatin1Char(':') + env->value(QStringLiteral("PATH")));
    return opened;
}

}  // namespace

class TestE2eDesktop : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();

    void clickUnderTheListsHintTypesIntoTheEdit();
    void clickUnderAHintAfterTheErrorBoxReachesThePane();
    void moveAndResizeWhileBusyLaysOutTheNewSize();
    void opensWithItsWholeFrameOnTheScreen_data();
    void opensWithItsWholeFrameOnTheScreen();
    void smallScaledScreenShowsAndReachesEverything_data();
    void smallScaledScreenShowsAndReachesEverything();
    void siteLinkWholeFromTheNarrowestWidth();
    void siteLinkReadsAsALinkOnTheme_data();
    void siteLinkReadsAsALinkOnTheme();

  private:
    TXSession x_;
};

void TestE2eDesktop::initTestCase() {
    E2E_START_DESKTOP(x_);
}

void TestE2eDesktop::cleanupTestCase() {
    x_.stop();
}

// A brick size picked with the keyboard, the pointer left resting on the
// list: its hint comes down over the brick's edits. A click on the length edit
// under the hint focuses that edit, the typed digit lands in it, and the hint
// goes.
void TestE2eDesktop::clickUnderTheListsHintTypesIntoTheEdit() {
    TProgram program(x_);
    QString id;
    E2E_DO(LaunchBrickcalc(x_, program, ProgramEnvironment(x_), &id, E2E_ERR));
    TFormDriver form(x_, id);
    E2E_DO(form.locate(E2E_ERR));

    // "250*120*88 1,4 НФ (полуторный)": the length edit holds 250.
    E2E_DO(form.pickWithKeys(QStringLiteral("ComboBox_Brick"), 1, 2, E2E_ERR));
    E2E_DO(form.hover(QStringLiteral("ComboBox_Brick"), E2E_ERR));
    TWindowInfo hint;
    E2E_DO(form.waitForHint(&hint, E2E_ERR));
    const QPoint target = form.centre(QStringLiteral("Edit_BrickLong"));
    QVERIFY2(hint.client.contains(target),
             qPrintable(QStringLiteral("the hint at %1 does not cover the edit's middle")
                            .arg(Describe(hint.client))));

    E2E_DO(x_.click(target, E2E_ERR));
    E2E_DO(x_.typeText(QStringLiteral("9"), E2E_ERR));
    QString field;
    E2E_DO(form.copyFocused(&field, E2E_ERR));
    QCOMPARE(field, QStringLiteral("2509"));
    E2E_DO(form.waitForNoPopup(E2E_ERR));

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

// An error box closed with Enter while the pointer rests on Edit_a: Edit_a's
// hint reaches over the result pane, and a click on the pane under it puts
// the focus in the pane, whose text (the lines before the error) is copied.
void TestE2eDesktop::clickUnderAHintAfterTheErrorBoxReachesThePane() {
    TProgram program(x_);
    QString id;
    E2E_DO(LaunchBrickcalc(x_, program, ProgramEnvironment(x_), &id, E2E_ERR));
    TFormDriver form(x_, id);
    E2E_DO(form.locate(E2E_ERR));

    TControlValues zeroLength = FirstDisplayValues();
    zeroLength.Edit_BrickLong = std::string("0");  // a literal trips a false -Wrestrict of GCC 12
    const TExpectedReport partial = ExpectedReport(zeroLength);
    QCOMPARE(partial.error, QStringLiteral("Floating point division by zero"));
    E2E_DO(form.typeInto(QStringLiteral("Edit_BrickLong"), QStringLiteral("0"), E2E_ERR));
    E2E_DO(form.hover(QStringLiteral("Edit_a"), E2E_ERR));

    E2E_DO(x_.key({QStringLiteral("Return")}, E2E_ERR));
    TWindowInfo box;
    QVERIFY2(WaitForOtherWindow(x_, id, &box), "no error box");
    QVERIFY2(WaitUntil([&] { return x_.activeWindow() == box.id; }), "the error box has no focus");
    E2E_DO(x_.key({QStringLiteral("Return")}, E2E_ERR));
    QVERIFY2(WaitUntil([&] {
                 TWindowInfo gone;
                 return !x_.windowInfo(box.id, &gone) || !gone.viewable;
             }),
             "the error box does not close on Enter");

    TWindowInfo hint;
    E2E_DO(form.waitForHint(&hint, E2E_ERR));
    const QRect pane(form.screenPoint(QStringLiteral("RichEdit"), QPoint(0, 0)),
                     form.controlRect(QStringLiteral("RichEdit")).size());
    const QRect overPane = hint.client.intersected(pane);
    QVERIFY2(
        !overPane.isEmpty(),
        qPrintable(
            QStringLiteral("the hint at %1 leaves the pane alone").arg(Describe(hint.client))));

    E2E_DO(x_.click(overPane.center(), E2E_ERR));
    QString copied;
    E2E_DO(form.copyFocused(&copied, E2E_ERR));
    QCOMPARE(PaneLines(copied), partial.lines);
    E2E_DO(form.waitForNoPopup(E2E_ERR));

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

// A window moved and at once resized while the program cannot answer (held
// still here, as a slow or emulated machine leaves it): once it runs again,
// the form is laid out for the new size, the pane reaching down to the new
// bottom and taking clicks there.
void TestE2eDesktop::moveAndResizeWhileBusyLaysOutTheNewSize() {
    TProgram program(x_);
    QString id;
    E2E_DO(LaunchBrickcalc(x_, program, ProgramEnvironment(x_), &id, E2E_ERR));
    TFormDriver form(x_, id);
    E2E_DO(form.locate(E2E_ERR));
    E2E_DO(form.click(QStringLiteral("ButtonCalc"), E2E_ERR));
    const TExpectedReport report = ExpectedReport(FirstDisplayValues());
    QString copied;
    E2E_DO(form.copyPane(&copied, E2E_ERR));
    QCOMPARE(PaneLines(copied), report.lines);
    E2E_DO(form.click(QStringLiteral("Edit_a"), E2E_ERR));

    const int tall = kFormClientSize.height() + 300;
    QVERIFY(::kill(static_cast<pid_t>(program.pid()), SIGSTOP) == 0);
    const bool resized =
        x_.tool(QStringLiteral("xdotool"),
                {QStringLiteral("windowmove"), id, QStringLiteral("0"), QStringLiteral("0")}) &&
        x_.tool(QStringLiteral("xdotool"),
                {QStringLiteral("windowsize"), id, QString::number(kFormClientSize.width()),
                 QString::number(tall)}) &&
        WaitUntil([&] {
            TWindowInfo info;
            return x_.windowInfo(id, &info) && info.client.height() == tall &&
                   info.client.top() < kFormPosition.y();
        });
    QVERIFY(::kill(static_cast<pid_t>(program.pid()), SIGCONT) == 0);
    QVERIFY2(resized, "the window manager does not move and resize the window");

    E2E_DO(form.locate(E2E_ERR));
    QCOMPARE(form.client().height(), tall);
    // Below where the pane ended before: a form left at the old size takes
    // no click there and the focus stays in the field.
    const QPoint low = form.screenPoint(QStringLiteral("RichEdit"), QPoint(40, 0)) +
                       QPoint(0, tall - 20 - form.controlRect(QStringLiteral("RichEdit")).top());
    E2E_DO(x_.click(low, E2E_ERR));
    E2E_DO(form.copyFocused(&copied, E2E_ERR));
    QCOMPARE(PaneLines(copied), report.lines);

    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

void TestE2eDesktop::opensWithItsWholeFrameOnTheScreen_data() {
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale");
    QTest::newRow("1920 x 1080: the designed place") << QSize(1920, 1080) << QString();
    QTest::newRow("1366 x 768") << QSize(1366, 768) << QString();
    QTest::newRow("1280 x 720") << QSize(1280, 720) << QString();
    QTest::newRow("1920 x 1080 at 150 %") << QSize(1920, 1080) << QStringLiteral("1.5");
}

// The frame, as the window manager reports it, lies inside the work area;
// the client keeps its size; the window stands at its designed place where the
// frame fits there, and otherwise only as far from it as the screen's edges
// make it.
void TestE2eDesktop::opensWithItsWholeFrameOnTheScreen() {
    QFETCH(QSize, screen);
    QFETCH(QString, scale);
    TXSession x;
    QString why;
    QVERIFY2(x.start(&why, screen), qPrintable(why));
    QVERIFY2(x.startWindowManager(&why), qPrintable(why));
    QProcessEnvironment env = ProgramEnvironment(x);
    const double factor = scale.isEmpty() ? 1.0 : scale.toDouble();
    if (!scale.isEmpty()) {
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    }
    TProgram program(x);
    QString id;
    E2E_DO(LaunchBrickcalc(x, program, env, &id, E2E_ERR));

    QRect area;
    E2E_DO(x.workArea(&area, E2E_ERR));
    QCOMPARE(area, QRect(QPoint(0, 0), screen));  // Openbox without panels
    TWindowInfo info;
    QMargins extents;
    QRect frame;
    // The window may be moved once after it first shows: wait until it stands still.
    QVERIFY2(WaitUntil(
                 [&] {
                     const QRect before = frame;
                     if (!x.windowInfo(id, &info) || !x.frameExtents(id, &extents)) {
                         return false;
                     }
                     frame = info.client.marginsAdded(extents);
                     return frame == before && area.contains(frame);
                 },
                 10000, 200),
             qPrintable(QStringLiteral("the frame %1 is not inside the work area %2")
                            .arg(Describe(frame), Describe(area))));

    const QSize client(qRound(kFormClientSize.width() * factor),
                       qRound(kFormClientSize.height() * factor));
    // At 150 % the toolkit rounds the odd height one way or the other.
    QVERIFY2(qAbs(info.client.width() - client.width()) <= (factor == 1.0 ? 0 : 1) &&
                 qAbs(info.client.height() - client.height()) <= (factor == 1.0 ? 0 : 1),
             qPrintable(QStringLiteral("client %1, expected %2 x %3")
                            .arg(Describe(info.client))
                            .arg(client.width())
                            .arg(client.height())));

    const QPoint designed(qRound(kFormPosition.x() * factor), qRound(kFormPosition.y() * factor));
    const QPoint fitted(std::min(designed.x(), area.right() + 1 - frame.width()),
                        std::min(designed.y(), area.bottom() + 1 - frame.height()));
    // At a fractional scale the fit keeps a logical pixel in hand against the
    // rounding of the frame's device pixels.
    const int slack = factor == 1.0 ? 0 : 3;
    QVERIFY2((frame.topLeft() - fitted).manhattanLength() <= slack,
             qPrintable(QStringLiteral("the frame stands at %1, expected (%2, %3)")
                            .arg(Describe(frame))
                            .arg(fitted.x())
                            .arg(fitted.y())));
    if (screen == QSize(1920, 1080) && factor == 1.0) {
        QCOMPARE(frame.topLeft(), kFormPosition);
    } else {
        QVERIFY2(frame.topLeft() != designed, "the window was not moved");
    }

    E2E_DO(CloseAndExpectZero(x, program, id, E2E_ERR));
}

void TestE2eDesktop::smallScaledScreenShowsAndReachesEverything_data() {
    AddSmallScaledScreens();
}

// On a small screen at a scale factor, the whole frame lies on the screen,
// the window made smaller where it must be; the column then scrolls, and
// "Расчитать", "Печать" and the site link are scrolled to with the wheel and
// clicked: the pane fills with the report, printing (with no printer to be
// had) shows its error box, and the link asks the desktop to open its address.
void TestE2eDesktop::smallScaledScreenShowsAndReachesEverything() {
    QFETCH(QSize, screen);
    QFETCH(QString, scale);
    const double factor = scale.toDouble();
    TXSession x;
    QString why;
    QVERIFY2(x.start(&why, screen), qPrintable(why));
    QVERIFY2(x.startWindowManager(&why), qPrintable(why));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcessEnvironment env = ProgramEnvironment(x);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    env.insert(QStringLiteral("CUPS_SERVER"), dir.filePath(QStringLiteral("no-cups.sock")));
    const QString opened = FakeOpener(dir, &env);
    TProgram program(x);
    QString id;
    E2E_DO(LaunchBrickcalc(x, program, env, &id, E2E_ERR));

    QRect area;
    E2E_DO(x.workArea(&area, E2E_ERR));
    TWindowInfo info;
    QRect frame;
    QVERIFY2(WaitForFrameInside(x, id, area, &info, &frame),
             qPrintable(QStringLiteral("the frame %1 is not inside the work area %2")
                            .arg(Describe(frame), Describe(area))));
    const QRect client = info.client;
    qInfo("%dx%d at %s: client %s, frame %s", screen.width(), screen.height(), qPrintable(scale),
          qPrintable(Describe(client)), qPrintable(Describe(frame)));
    // As large as the design where that fits; smaller only by what the
    // screen lacks.
    const int designedHeight = qRound(kFormClientSize.height() * factor);
    QVERIFY(client.width() <= qRound(kFormClientSize.width() * factor) + 1);
    QVERIFY(client.height() <= designedHeight + 1);
    if (client.height() < designedHeight - 1) {
        QVERIFY2(frame.height() >= area.height() - 4,
                 qPrintable(QStringLiteral("the frame %1 was made smaller than the screen asks")
                                .arg(Describe(frame))));
    }
    QVERIFY2(client.width() >= qRound(kColumnWidth * factor) - 1, qPrintable(Describe(client)));

    // The wheel over the column's first group, where no control takes it,
    // scrolls to the end of the column (a column that fits stays put).
    const QPoint inColumn = OnScreen(client, QPoint(400, 40), factor);
    E2E_DO(x.movePointer(inColumn, E2E_ERR));
    E2E_DO(x.tool(QStringLiteral("xdotool"),
                  {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("10"),
                   QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("5")},
                  nullptr, E2E_ERR));
    const int logicalHeight = qFloor(client.height() / factor);
    const int panelTop = std::min(kPanelTop, logicalHeight - kColumnMargin - kPanelHeight);
    const QPoint panel(kColumnMargin, panelTop);
    QVERIFY2(OnScreen(client, panel + QPoint(0, kPanelHeight), factor).y() <= client.bottom() + 1,
             "the command strip does not come into the window");

    E2E_DO(x.click(OnScreen(client, panel + kCalcInPanel, factor), E2E_ERR));
    const TExpectedReport report = ExpectedReport(FirstDisplayValues());
    E2E_DO(x.primeClipboard(QStringLiteral("nothing copied"), E2E_ERR));
    E2E_DO(x.click(OnScreen(client, QPoint(kColumnWidth + 20, 60), factor), E2E_ERR));
    E2E_DO(x.key({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}, E2E_ERR));
    QString copied;
    QVERIFY2(x.waitForClipboardChange(QStringLiteral("nothing copied"), &copied),
             "nothing was copied from the pane");
    QCOMPARE(PaneLines(copied), report.lines);

    E2E_DO(x.click(OnScreen(client, panel + kPrintInPanel, factor), E2E_ERR));
    TWindowInfo box;
    QVERIFY2(WaitForOtherWindow(x, id, &box), "\"Печать\" shows no error box");
    QVERIFY2(WaitUntil([&] { return x.activeWindow() == box.id; }), "the error box has no focus");
    E2E_DO(x.key({QStringLiteral("Return")}, E2E_ERR));
    QVERIFY2(WaitUntil([&] {
                 TWindowInfo gone;
                 return !x.windowInfo(box.id, &gone) || !gone.viewable;
             }),
             "the error box does not close on Enter");

    // Inside the link's text wherever the column's scroll bar moves it.
    E2E_DO(x.click(OnScreen(client, panel + QPoint(kLinkX + 15, kLinkY + 6), factor), E2E_ERR));
    const QString expected = QString::fromStdString(
        SiteLinkAddress(BRICKCALC_E2E_SITE, QStringLiteral(BRICKCALC_E2E_VERSION).toStdString()));
    QString asked;
    QVERIFY2(WaitUntil([&] {
                 QFile file(opened);
                 asked =
                     file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
                 return !asked.isEmpty();
             }),
             "the link asks nothing to be opened");
    QCOMPARE(asked, expected + QLatin1Char('\n'));

    E2E_DO(CloseAndExpectZero(x, program, id, E2E_ERR));
}

// From the narrowest width the window takes upward, the site link is drawn
// whole (as wide as at the designed width) and inside the window; a window
// asked to be narrower than the column keeps the column's width.
void TestE2eDesktop::siteLinkWholeFromTheNarrowestWidth() {
    TProgram program(x_);
    QString id;
    E2E_DO(LaunchBrickcalc(x_, program, ProgramEnvironment(x_), &id, E2E_ERR));
    TFormDriver form(x_, id);
    E2E_DO(form.locate(E2E_ERR));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString shotPath = dir.filePath(QStringLiteral("shot.png"));
    const auto linkNow = [&](TLinkPixels* link, QRect* client) {
        QString error;
        if (!form.locate(&error) || !x_.screenshot(shotPath, &error)) {
            return false;
        }
        *client = form.client();
        // The strip right of the buttons, inside the column's margins.
        const QRect region(client->topLeft() + QPoint(200, kPanelTop),
                           QSize(kColumnWidth - kColumnMargin - 200, kPanelHeight));
        *link = ReadLink(QImage(shotPath), region);
        return !link->box.isEmpty();
    };
    TLinkPixels designed;
    QRect client;
    QVERIFY2(linkNow(&designed, &client), "no link on the screen");
    QVERIFY2(designed.box.width() > 40, qPrintable(Describe(designed.box)));

    for (const int width : {300, 460, 488, 489, 490, 520, 600, 700}) {
        E2E_DO(x_.tool(QStringLiteral("xdotool"),
                       {QStringLiteral("windowsize"), id, QString::number(width),
                        QString::number(kFormClientSize.height())},
                       nullptr, E2E_ERR));
        const int expected = std::max(width, kColumnWidth);
        QVERIFY2(
            WaitUntil([&] { return form.locate(nullptr) && form.client().width() == expected; }),
            qPrintable(QStringLiteral("asked %1, the window is %2 wide")
                           .arg(width)
                           .arg(form.client().width())));
        // The program draws the new size once it has it.
        TLinkPixels link;
        QVERIFY2(WaitUntil([&] {
                     return linkNow(&link, &client) && link.box.size() == designed.box.size();
                 }),
                 qPrintable(QStringLiteral("at %1 the link is drawn at %2, whole it is %3")
                                .arg(width)
                                .arg(Describe(link.box), Describe(designed.box))));
        QVERIFY2(client.contains(link.box), qPrintable(Describe(link.box)));
    }
    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

void TestE2eDesktop::siteLinkReadsAsALinkOnTheme_data() {
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("dark");
    QTest::newRow("Qt's own, light") << QString() << false;
    QTest::newRow("gtk3, Adwaita") << QStringLiteral("Adwaita") << false;
    QTest::newRow("gtk3, Adwaita:dark") << QStringLiteral("Adwaita:dark") << true;
    QTest::newRow("kde, Breeze") << QStringLiteral("BreezeLight") << false;
    QTest::newRow("kde, Breeze Dark") << QStringLiteral("BreezeDark") << true;
}

// The link as the screen shows it under a desktop's theme, through Qt's own
// platform theme for that desktop: the gtk3 theme (qt6-gtk-platformtheme)
// with a GTK theme named by GTK_THEME, or Qt's KDE theme reading the colour
// scheme of Plasma's Breeze as the kdeglobals of a private home. Its text
// reads at 4.5:1 on the window, and where it is not the design's blue it is
// underlined.
void TestE2eDesktop::siteLinkReadsAsALinkOnTheme() {
    QFETCH(QString, theme);
    QFETCH(bool, dark);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment env = ProgramEnvironment(x_);
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("QT_STYLE_OVERRIDE"));
    env.remove(QStringLiteral("GTK_THEME"));
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    env.remove(QStringLiteral("KDE_SESSION_VERSION"));
    if (theme.startsWith(QLatin1String("Adwaita"))) {
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platformthemes/libqgtk3.so"))) {
            QSKIP("no gtk3 platform theme (qt6-gtk-platformtheme)");
        }
        env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
        env.insert(QStringLiteral("GTK_THEME"), theme);
    } else if (!theme.isEmpty()) {
        const QString scheme = QStringLiteral("/usr/share/color-schemes/%1.colors").arg(theme);
        if (!QFile::exists(scheme)) {
            QSKIP(qPrintable(QStringLiteral("no %1 colour scheme").arg(scheme)));
        }
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("config")));
        QVERIFY(QFile::copy(scheme, home.filePath(QStringLiteral("config/kdeglobals"))));
        env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("kde"));
        env.insert(QStringLiteral("KDE_SESSION_VERSION"), QStringLiteral("5"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("generic"));
    }
    TProgram program(x_);
    QString id;
    E2E_DO(LaunchBrickcalc(x_, program, env, &id, E2E_ERR));
    TFormDriver form(x_, id);
    E2E_DO(form.locate(E2E_ERR));
    const QString shotPath = home.filePath(QStringLiteral("shot.png"));
    const QRect region(form.client().topLeft() + QPoint(200, kPanelTop),
                       QSize(kColumnWidth - kColumnMargin - 200, kPanelHeight));
    TLinkPixels link;
    // Drawn in full once the window has had its first paint.
    QVERIFY2(WaitUntil([&] {
                 return x_.screenshot(shotPath) &&
                        !(link = ReadLink(QImage(shotPath), region)).box.isEmpty();
             }),
             "no link on the screen");
    const double background = ContrastRatio(link.background, Qt::black);
    // The theme is in force: a dark window under a dark theme, a light one else.
    QVERIFY2(
        dark ? background < 3.0 : background > 10.0,
        qPrintable(QStringLiteral("the window's background is %1").arg(link.background.name())));
    const double ratio = ContrastRatio(link.text, link.background);
    qInfo("the link in %s on %s, %.3f:1, %s", qPrintable(link.text.name()),
          qPrintable(link.background.name()), ratio,
          link.underlined ? "underlined" : "not underlined");
    QVERIFY2(ratio >= kLinkContrast, qPrintable(QStringLiteral("%1 on %2 reads at %3:1")
                                                    .arg(link.text.name(), link.background.name())
                                                    .arg(ratio, 0, 'f', 3)));
    const bool blue = link.text == QColor(Qt::blue);
    QVERIFY2(link.underlined != blue,
             qPrintable(
                 QStringLiteral("the link in %1 is %2underlined")
                     .arg(link.text.name(), link.underlined ? QString() : QStringLiteral("not "))));
    if (dark) {
        QVERIFY(link.underlined);
    }
    E2E_DO(CloseAndExpectZero(x_, program, id, E2E_ERR));
}

QTEST_GUILESS_MAIN(TestE2eDesktop)
#include "tst_e2e_desktop.moc"
