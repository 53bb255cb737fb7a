// The program on a Wayland desktop: Weston, GNOME's mutter where the check
// is built with BRICKCALC_E2E_ON_MUTTER, or KDE Plasma's KWin where it is
// built with BRICKCALC_E2E_ON_KWIN, nested in the checks' Xvfb,
// the program started as a user's desktop starts it, with no platform named:
// once with WAYLAND_DISPLAY alone (a desktop without X11: the program is a
// native Wayland client) and once with XWayland's DISPLAY beside it (GNOME,
// Plasma: the program goes through XWayland).
//
// Each row rests the pointer on "Ширина строения" until its hint shows over
// "Высота конструкции по углам", clicks that field while the hint is shown
// and types, opens "Кладочная сетка" with the window dragged down until the
// list is near the bottom of the screen, calculates, lets the error box
// come and go with Enter and types again, and closes the window. What the
// controls hold is read over AT-SPI. Where the hint and the list are is read
// from the X server through XWayland, and from the program's own Wayland
// protocol log (WAYLAND_DEBUG) on Wayland, which also shows which surface
// took the click and the keys. Nothing waits a fixed time.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <optional>

#include <signal.h>

#include "engine/form_data.h"
#include "tests/a11y/expected.h"
#include "tests/e2e/atspi_bus.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/form_driver.h"
#include "tests/e2e/kwin_session.h"
#include "tests/e2e/mutter_session.h"
#include "tests/e2e/weston_session.h"
#include "tests/support/tools.h"

using namespace brickcalc;
using namespace brickcalc::e2e;

namespace {

#ifdef BRICKCALC_E2E_ON_MUTTER
constexpr bool kOnMutter = true;
#else
constexpr bool kOnMutter = false;
#endif
#ifdef BRICKCALC_E2E_ON_KWIN
constexpr bool kOnKWin = true;
#else
constexpr bool kOnKWin = false;
#endif

const QString kPython = QStringLiteral("/usr/bin/python3");
const QString kProbe = QStringLiteral(BRICKCALC_E2E_ATSPI_PROBE);
// Weston: as large as the program's window with Qt's own Wayland
// decoration; Weston puts a window that fills the output at its corner, and
// a smaller one at a place of its own choosing. mutter maximizes a window
// that nearly fills the output, and a maximized window is not dragged: its
// output leaves room round the window; KWin does not, and takes the same
// room. (Where the window is, is measured all the same: a Wayland client
// is never told it.)
const QSize kOutput = kOnMutter || kOnKWin ? QSize(1100, 650) : QSize(834, 570);
// How far the title bar is dragged: "Кладочная сетка" then lies so near the
// bottom that its list does not fit below it.
constexpr int kDrag = kOnMutter ? 170 : 150;
const int kMeshItems = static_cast<int>(MasonryMeshItems().size());
constexpr int kItemHeight = 13;  // of the list's items

QString NoWayland(const QString& why) {
    return QStringLiteral("no Wayland compositor, Wayland checks not run: ") + why;
}

QString NameOf(const char* control) {
    for (const TControlRow& row : FormLayout()) {
        if (row.name == control) {
            return a11y::ExpectedName(row);
        }
    }
    qFatal("no control %s", control);
}

// The program's Wayland requests and events as WAYLAND_DEBUG writes them,
// read line by line: its toplevels, its pop-ups and where the compositor
// put them, the input region of each surface, and which surface has the
// pointer and the keyboard.
class TProtocolLog {
  public:
    struct TPopup {
        int surface = 0;
        bool grab = false;  // a list; a hint takes no grab
        bool alive = true;
        bool configured = false;
        QRect placed;  // relative to the parent surface
        int adjustment = 0;
        QList<QRect> inputRegion;  // empty list: the whole surface
        bool inputRegionSet = false;
    };

    // Whole lines only: a chunk may end inside a line, or inside a letter.
    void feed(const QByteArray& bytes) {
        pending_ += bytes;
        qsizetype end;
        while ((end = pending_.indexOf('\n')) >= 0) {
            line(QString::fromUtf8(pending_.left(end)));
            pending_.remove(0, end + 1);
        }
    }

    int mainSurface = 0;
    QString mainTitle;
    QRect mainGeometry;  // the window's part of its surface
    bool errorBoxShown = false;
    bool errorBoxAlive = false;
    int errorBoxSurface = 0;
    QRect errorBoxGeometry;  // the box's part of its surface
    int pointerFrames = 0;   // pointer events come in frames; one more has ended
    int keyboardSurface = 0;
    int pointerSurface = 0;
    std::optional<QPoint> pointerLocal;  // in the surface's own coordinates
    bool moveAsked = false;              // the window asked to be moved
    bool moveBegun = false;              // ... and lost the pointer
    QList<TPopup> popups;
    // Every button press: the surface that had the pointer and whether a
    // hint was on the screen.
    struct TPress {
        int surface;
        bool hintShown;
        int hintSurface;
    };
    QList<TPress> presses;

    const TPopup* hint() const { return last(false, true); }
    const TPopup* list() const { return last(true, true); }

  private:
    const TPopup* last(bool grab, bool configured) const {
        for (qsizetype i = popups.size() - 1; i >= 0; --i) {
            if (popups[i].grab == grab && popups[i].alive &&
                (popups[i].configured || !configured)) {
                return &popups[i];
            }
        }
        return nullptr;
    }

    void line(const QString& l) {
        static const QRegularExpression getXdg(QStringLiteral(
            R"re(-> xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\))re"));
        static const QRegularExpression toplevel(QStringLiteral(
            R"re(-> xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\))re"));
        static const QRegularExpression title(
            QStringLiteral(R"re(-> xdg_toplevel@(\d+)\.set_title\("(.*)"\))re"));
        static const QRegularExpression toplevelGone(
            QStringLiteral(R"re(-> xdg_toplevel@(\d+)\.destroy\(\))re"));
        static const QRegularExpression geometry(QStringLiteral(
            R"re(-> xdg_surface@(\d+)\.set_window_geometry\((-?\d+), (-?\d+), (\d+), (\d+)\))re"));
        static const QRegularExpression adjust(
            QStringLiteral(R"re(-> xdg_positioner@(\d+)\.set_constraint_adjustment\((\d+)\))re"));
        static const QRegularExpression popup(QStringLiteral(
            R"re(-> xdg_surface@(\d+)\.get_popup\(new id xdg_popup@(\d+), xdg_surface@\d+, xdg_positioner@(\d+)\))re"));
        static const QRegularExpression grab(QStringLiteral(R"re(-> xdg_popup@(\d+)\.grab\()re"));
        static const QRegularExpression configure(QStringLiteral(
            R"re(\] xdg_popup@(\d+)\.configure\((-?\d+), (-?\d+), (\d+), (\d+)\))re"));
        static const QRegularExpression popupGone(
            QStringLiteral(R"re(-> xdg_popup@(\d+)\.destroy\(\))re"));
        static const QRegularExpression newSurface(QStringLiteral(
            R"re(-> wl_compositor@\d+\.create_surface\(new id wl_surface@(\d+)\))re"));
        static const QRegularExpression regionAdd(
            QStringLiteral(R"re(-> wl_region@(\d+)\.add\((-?\d+), (-?\d+), (-?\d+), (-?\d+)\))re"));
        static const QRegularExpression inputRegion(QStringLiteral(
            R"re(-> wl_surface@(\d+)\.set_input_region\((?:wl_region@(\d+)|nil)\))re"));
        static const QRegularExpression pointerEnter(
            QStringLiteral(R"re(\] wl_pointer@\d+\.enter\(\d+, wl_surface@(\d+))re"));
        static const QRegularExpression pointerMotion(QStringLiteral(
            R"re(\] wl_pointer@\d+\.(?:enter\(\d+, wl_surface@\d+,|motion\(\d+,) (-?[\d.]+), (-?[\d.]+)\))re"));
        static const QRegularExpression moveRequest(
            QStringLiteral(R"re(-> xdg_toplevel@\d+\.move\()re"));
        static const QRegularExpression pointerLeave(
            QStringLiteral(R"re(\] wl_pointer@\d+\.leave\()re"));
        static const QRegularExpression button(
            QStringLiteral(R"re(\] wl_pointer@\d+\.button\(\d+, \d+, \d+, 1\))re"));
        static const QRegularExpression keyboardEnter(
            QStringLiteral(R"re(\] wl_keyboard@\d+\.enter\(\d+, wl_surface@(\d+))re"));
        static const QRegularExpression pointerFrame(
            QStringLiteral(R"re(\] wl_pointer@\d+\.frame\(\))re"));
        static const QRegularExpression keyboardLeave(
            QStringLiteral(R"re(\] wl_keyboard@\d+\.leave\()re"));

        QRegularExpressionMatch m;
        auto id = [&](int n) { return m.captured(n).toInt(); };
        if (const QRegularExpressionMatch motion = pointerMotion.match(l); motion.hasMatch()) {
            pointerLocal = QPoint(qRound(motion.captured(1).toDouble()),
                                  qRound(motion.captured(2).toDouble()));
        }
        if ((m = getXdg.match(l)).hasMatch()) {
            xdgSurfaces_[id(1)] = id(2);
        } else if ((m = toplevel.match(l)).hasMatch()) {
            toplevelSurface_[id(2)] = id(1);
        } else if ((m = title.match(l)).hasMatch()) {
            const int surface = xdgSurfaces_.value(toplevelSurface_.value(id(1)));
            if (m.captured(2).contains(QStringLiteral("версия"))) {
                mainSurface = surface;
                mainTitle = m.captured(2);
                mainXdg_ = toplevelSurface_.value(id(1));
            } else if (m.captured(2) == QStringLiteral("brickcalc")) {
                errorBoxShown = true;
                errorBoxAlive = true;
                errorBox_ = id(1);
                errorBoxXdg_ = toplevelSurface_.value(id(1));
                errorBoxSurface = surface;
                errorBoxGeometry = geometries_.value(errorBoxXdg_);
            }
        } else if ((m = toplevelGone.match(l)).hasMatch()) {
            if (id(1) == errorBox_) {
                errorBoxAlive = false;
                errorBox_ = 0;
            }
        } else if ((m = geometry.match(l)).hasMatch()) {
            geometries_[id(1)] = QRect(id(2), id(3), id(4), id(5));
            if (id(1) == mainXdg_) {
                mainGeometry = geometries_[id(1)];
            } else if (id(1) == errorBoxXdg_) {
                errorBoxGeometry = geometries_[id(1)];
            }
        } else if ((m = adjust.match(l)).hasMatch()) {
            adjustments_[id(1)] = id(2);
        } else if ((m = popup.match(l)).hasMatch()) {
            TPopup p;
            p.surface = xdgSurfaces_.value(id(1));
            p.inputRegionSet = inputRegions_.contains(p.surface);
            p.inputRegion = inputRegions_.value(p.surface);
            p.adjustment = adjustments_.value(id(3));
            popupIndex_[id(2)] = popups.size();
            popups.append(p);
        } else if ((m = grab.match(l)).hasMatch()) {
            if (TPopup* p = byId(id(1))) {
                p->grab = true;
            }
        } else if ((m = configure.match(l)).hasMatch()) {
            if (TPopup* p = byId(id(1))) {
                p->configured = true;
                p->placed = QRect(id(2), id(3), id(4), id(5));
            }
        } else if ((m = popupGone.match(l)).hasMatch()) {
            if (TPopup* p = byId(id(1))) {
                p->alive = false;
            }
            popupIndex_.remove(id(1));
        } else if ((m = regionAdd.match(l)).hasMatch()) {
            regions_[id(1)].append(QRect(id(2), id(3), id(4), id(5)));
        } else if ((m = newSurface.match(l)).hasMatch()) {
            inputRegions_.remove(id(1));
        } else if ((m = inputRegion.match(l)).hasMatch()) {
            // Qt sets it on the new surface before giving it its role.
            inputRegions_[id(1)] = m.captured(2).isEmpty() ? QList<QRect>{} : regions_.take(id(2));
            for (TPopup& p : popups) {
                if (p.alive && p.surface == id(1)) {
                    p.inputRegionSet = true;
                    p.inputRegion = inputRegions_[id(1)];
                }
            }
        } else if ((m = pointerEnter.match(l)).hasMatch()) {
            pointerSurface = id(1);
        } else if (moveRequest.match(l).hasMatch()) {
            moveAsked = true;
        } else if (pointerFrame.match(l).hasMatch()) {
            ++pointerFrames;
        } else if (pointerLeave.match(l).hasMatch()) {
            pointerSurface = 0;
            moveBegun = moveBegun || moveAsked;
        } else if (button.match(l).hasMatch()) {
            // A hint that moves to the next control is made anew; one asked
            // for and not yet placed is the same hint, still on the screen.
            const TPopup* shown = last(false, false);
            presses.append({pointerSurface, shown != nullptr, shown ? shown->surface : 0});
        } else if ((m = keyboardEnter.match(l)).hasMatch()) {
            keyboardSurface = id(1);
        } else if (keyboardLeave.match(l).hasMatch()) {
            keyboardSurface = 0;
        }
    }

    TPopup* byId(int popupId) {
        const auto it = popupIndex_.constFind(popupId);
        return it == popupIndex_.cend() ? nullptr : &popups[*it];
    }

    QByteArray pending_;
    QHash<int, int> xdgSurfaces_;      // xdg_surface -> wl_surface
    QHash<int, int> toplevelSurface_;  // xdg_toplevel -> xdg_surface
    QHash<int, int> adjustments_;      // xdg_positioner -> constraint adjustment
    QHash<int, qsizetype> popupIndex_;
    QHash<int, QList<QRect>> regions_;
    QHash<int, QList<QRect>> inputRegions_;  // wl_surface -> its input region
    int mainXdg_ = 0;
    int errorBox_ = 0;
    int errorBoxXdg_ = 0;
    QHash<int, QRect> geometries_;  // xdg_surface -> its window geometry
};

// xdg_positioner's constraint adjustments.
constexpr int kSlideY = 2;
constexpr int kFlipY = 8;
constexpr int kAllAdjustments = 1 | kSlideY | 4 | kFlipY;  // slide and flip, x and y

}  // namespace

class TestE2eWayland : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void useTheWindow_data();
    void useTheWindow();
    void moveAndResizeWhileBusyOnXWayland();
    void smallScaledScreenAsANativeClient_data();
    void smallScaledScreenAsANativeClient();

  private:
    // What the probe reads over AT-SPI: waits until `control` (an accessible
    // name, or "pane") holds `expected`; false with what it held.
    bool expectText(const QString& control, const QString& expected, QString* error);
    // Starts the check's Xvfb and the compositor nested in it with one output of
    // `output`, after what an earlier one left running (a failed row);
    // empty, or what to skip with when either cannot start.
    QString startDesktop(QSize output);
    // The same, with an AT-SPI bus to read the window over.
    QString startReadableDesktop(QSize output);
    // The program's protocol log up to now (native Wayland).
    void readLog();
    // The main window's client area on the screen.
    bool locateClient(QRect* client, QString* error);
    // The hint on the screen now, if one is.
    bool shownHint(QRect* hint);
    bool waitForHint(QRect* hint, QString* error);
    bool waitForList(QRect* list, QString* error);
    bool waitForNoList(QString* error);
    bool xTool(const QStringList& args, QString* output, QString* error = nullptr) const;
    // Drags the window by its title bar, as a user does, `by` pixels down.
    bool dragDown(const QRect& client, int by, QString* error);
    // Where the native window's surface is: the pointer is put at a known
    // place over it and the surface's own coordinates of the pointer read.
    bool findNativeWindow(QPoint over, QString* error);
    // The same for any of the program's surfaces: where `surface` lies.
    // `timeoutMs`: how long each motion may take to be told of.
    bool findNativeSurface(int surface, QPoint over, QPoint* at, QString* error,
                           int timeoutMs = 30000);
    // Where the native error box lies on the screen: the pointer goes over
    // the output, coming back to the main window between steps, until the
    // box's surface is told of it.
    bool findNativeErrorBox(QRect* box, QString* error);
    bool pointerTool(const QStringList& args, QString* error);
    // Whether the compositor has told the program the pointer is at
    // `screen`: the program's own protocol log (native), XWayland's pointer.
    bool programSeesPointerAt(QPoint screen);
    // Puts the pointer at `screen` and waits until the program is told so.
    // Under load the compositor may pass on a motion late or not at all (the
    // outer X server's pointer is then where it should be, the program's is
    // not): a motion the program is not told of is made again, one pixel
    // aside and back.
    bool pointerReaches(QPoint screen, QString* error);
    QString xMainWindow() const;
    // Where an X window's client area lies on XWayland's screen.
    bool xWindowRect(const QString& id, QRect* rect) const;

    bool native_ = false;
    std::unique_ptr<TXSession> x_;
    std::unique_ptr<TCompositorSession> compositor_;
    std::unique_ptr<TAtspiBus> bus_;
    std::unique_ptr<QProcess> program_;
    std::unique_ptr<QFile> output_;  // the program's output, written to a file as it comes
    QProcessEnvironment busEnv_;
    TProtocolLog log_;
    QString rawLog_;
    QPoint windowAt_;  // where the native window's surface is on the screen
};

void TestE2eWayland::initTestCase() {
    QString why;
    if (!QFile::exists(kPython) ||
        !test::RunTool(kPython, {QStringLiteral("-c"), QStringLiteral("import pyatspi")}, nullptr,
                       &why)) {
        QSKIP(qPrintable(NoWayland(QStringLiteral("no pyatspi to read the window: ") + why)));
    }
}

void TestE2eWayland::useTheWindow_data() {
    QTest::addColumn<bool>("native");
    QTest::newRow("native Wayland") << true;
    QTest::newRow("XWayland") << false;
}

QString TestE2eWayland::startDesktop(QSize output) {
    program_.reset();
    output_.reset();
    bus_.reset();
    compositor_.reset();
    x_ = std::make_unique<TXSession>();
    QString why;
    if (!x_->start(&why, output)) {
        return NoXServer(why);
    }
    if (kOnMutter) {
        compositor_ = std::make_unique<TMutterSession>();
    } else if (kOnKWin) {
        compositor_ = std::make_unique<TKWinSession>();
    } else {
        compositor_ = std::make_unique<TWestonSession>();
    }
    if (!compositor_->start(*x_, output, &why)) {
        return NoWayland(why);
    }
    return {};
}

QString TestE2eWayland::startReadableDesktop(QSize output) {
    if (QString skip = startDesktop(output); !skip.isEmpty()) {
        return skip;
    }
    QString why;
    // The bus keeps its sockets beside the compositor's, where the program looks.
    bus_ = std::make_unique<TAtspiBus>();
    if (!bus_->start(x_->environment(), &why, compositor_->runtimeDir())) {
        return NoWayland(QStringLiteral("no AT-SPI bus to read the window: ") + why);
    }
    busEnv_ = WithAccessibilityBridge(bus_->environment(x_->environment()));
    return {};
}

bool TestE2eWayland::xTool(const QStringList& args, QString* output, QString* error) const {
    return test::RunTool(
        QStringLiteral("xdotool"), args,
        compositor_->xwaylandToolEnvironment(QProcessEnvironment::systemEnvironment()), output,
        error);
}

QString TestE2eWayland::xMainWindow() const {
    QString out;
    xTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
           QStringLiteral("версия")},
          &out);
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).trimmed();
}

void TestE2eWayland::readLog() {
    if (output_ != nullptr) {
        const QByteArray more = output_->readAll();
        rawLog_ += QString::fromUtf8(more);
        log_.feed(more);
    }
}

bool TestE2eWayland::expectText(const QString& control, const QString& expected, QString* error) {
    QString out;
    QString err;
    QProcessEnvironment env = busEnv_;
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    QString copy = expected;
    if (test::RunTool(kPython,
                      {kProbe, control, copy.replace(QLatin1Char('\n'), QStringLiteral("\\n"))},
                      env, &out, &err, 90000)) {
        return true;
    }
    *error = QStringLiteral("%1 holds \"%2\", expected \"%3\" (%4)")
                 .arg(control, out.trimmed(), expected, err.left(2000));
    return false;
}

bool TestE2eWayland::locateClient(QRect* client, QString* error) {
    if (native_) {
        readLog();
        const QRect g = log_.mainGeometry;
        if (g.width() < 828 || g.height() < 537) {
            *error = QStringLiteral("the window has not set its geometry");
            return false;
        }
        // Qt draws its own frame: even borders, the title bar above; KWin
        // draws the frame round the window itself, outside its geometry.
        const int border = (g.width() - 828) / 2;
        *client = QRect(windowAt_ + QPoint(border, g.height() - 537 - border), QSize(828, 537));
        return true;
    }
    if (!xWindowRect(xMainWindow(), client)) {
        if (error != nullptr) {
            *error = QStringLiteral("no main window on XWayland's display");
        }
        return false;
    }
    return true;
}

bool TestE2eWayland::xWindowRect(const QString& id, QRect* rect) const {
    QString out;
    if (id.isEmpty() ||
        !test::RunTool(
            QStringLiteral("xwininfo"), {QStringLiteral("-id"), id},
            compositor_->xwaylandToolEnvironment(QProcessEnvironment::systemEnvironment()), &out)) {
        return false;
    }
    const auto field = [&](const QString& name) {
        const QRegularExpression re(name + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(out).captured(1).toInt();
    };
    *rect = QRect(field(QStringLiteral("Absolute upper-left X")),
                  field(QStringLiteral("Absolute upper-left Y")), field(QStringLiteral("Width")),
                  field(QStringLiteral("Height")));
    return true;
}

namespace {
// The program's visible override-redirect windows on XWayland: hints and lists.
QList<QRect> XPopups(const QProcessEnvironment& env) {
    QString out;
    test::RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")},
                  env, &out);
    QList<QRect> found;
    const QRegularExpression re(QStringLiteral(
        R"re((0x[0-9a-f]+) "brickcalc": \("brickcalc" "brickcalc"\)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+))re"));
    for (auto it = re.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString info;
        test::RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), m.captured(1)}, env,
                      &info);
        if (info.contains(QStringLiteral("Map State: IsViewable")) &&
            info.contains(QStringLiteral("Override Redirect State: yes"))) {
            found.append(QRect(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(2).toInt(),
                               m.captured(3).toInt()));
        }
    }
    return found;
}
}  // namespace

bool TestE2eWayland::shownHint(QRect* hint) {
    if (native_) {
        readLog();
        if (const TProtocolLog::TPopup* p = log_.hint()) {
            *hint = p->placed.translated(windowAt_);
            return true;
        }
        return false;
    }
    const QList<QRect> popups =
        XPopups(compositor_->xwaylandToolEnvironment(QProcessEnvironment::systemEnvironment()));
    if (popups.size() == 1) {
        *hint = popups.first();
        return true;
    }
    return false;
}

bool TestE2eWayland::waitForHint(QRect* hint, QString* error) {
    const bool shown = WaitUntil([&] { return shownHint(hint); });
    if (!shown && error != nullptr) {
        *error = QStringLiteral("no hint shows");
    }
    return shown;
}

bool TestE2eWayland::waitForList(QRect* list, QString* error) {
    const bool shown = WaitUntil([&] {
        if (native_) {
            readLog();
            if (const TProtocolLog::TPopup* p = log_.list()) {
                *list = p->placed.translated(windowAt_);
                return true;
            }
            return false;
        }
        const QList<QRect> popups =
            XPopups(compositor_->xwaylandToolEnvironment(QProcessEnvironment::systemEnvironment()));
        for (const QRect& r : popups) {
            if (r.height() > 50) {
                *list = r;
                return true;
            }
        }
        return false;
    });
    if (!shown) {
        *error = QStringLiteral("the list does not open");
        if (native_) {
            QStringList shown;
            for (const TProtocolLog::TPopup& p : log_.popups) {
                shown << QStringLiteral("surface %1 grab %2 alive %3 configured %4")
                             .arg(p.surface)
                             .arg(p.grab)
                             .arg(p.alive)
                             .arg(p.configured);
            }
            *error += QStringLiteral("; pop-ups: ") + shown.join(QStringLiteral(", "));
        }
    }
    return shown;
}

bool TestE2eWayland::waitForNoList(QString* error) {
    const bool gone = WaitUntil([&] {
        if (native_) {
            readLog();
            return log_.list() == nullptr;
        }
        return XPopups(
                   compositor_->xwaylandToolEnvironment(QProcessEnvironment::systemEnvironment()))
            .isEmpty();
    });
    if (!gone) {
        *error = QStringLiteral("the list stays open");
    }
    return gone;
}

bool TestE2eWayland::pointerTool(const QStringList& args, QString* error) {
    return x_->tool(QStringLiteral("xdotool"), args, nullptr, error);
}

bool TestE2eWayland::programSeesPointerAt(QPoint screen) {
    if (native_) {
        readLog();
        return log_.pointerSurface == log_.mainSurface && log_.pointerLocal.has_value() &&
               *log_.pointerLocal + windowAt_ == screen;
    }
    QString out;
    if (!xTool({QStringLiteral("getmouselocation")}, &out)) {
        return false;
    }
    static const QRegularExpression re(QStringLiteral(R"re(x:(-?\d+) y:(-?\d+))re"));
    const QRegularExpressionMatch m = re.match(out);
    return m.hasMatch() && QPoint(m.captured(1).toInt(), m.captured(2).toInt()) == screen;
}

bool TestE2eWayland::pointerReaches(QPoint screen, QString* error) {
    if (!x_->movePointer(screen, error)) {
        return false;
    }
    for (int round = 0; round < 10; ++round) {
        if (WaitUntil([&] { return programSeesPointerAt(screen); }, 3000)) {
            return true;
        }
        if (!x_->movePointer(screen + QPoint(1, 0), error) || !x_->movePointer(screen, error)) {
            return false;
        }
    }
    *error = QStringLiteral("the program is not told the pointer is at %1,%2")
                 .arg(screen.x())
                 .arg(screen.y());
    if (native_) {
        // Where the window is now, measured again, against where it was measured.
        const QPoint measured = windowAt_;
        QString why;
        if (findNativeWindow(screen, &why)) {
            *error += QStringLiteral(": the window measured at %1,%2 is at %3,%4 now")
                          .arg(measured.x())
                          .arg(measured.y())
                          .arg(windowAt_.x())
                          .arg(windowAt_.y());
        } else {
            *error += QStringLiteral(": ") + why;
        }
    } else {
        QString out;
        QRect client;
        QString why;
        xTool({QStringLiteral("getmouselocation")}, &out);
        locateClient(&client, &why);
        *error += QStringLiteral(": XWayland's pointer %1, the window at %2,%3")
                      .arg(out.trimmed())
                      .arg(client.x())
                      .arg(client.y());
    }
    return false;
}

bool TestE2eWayland::findNativeWindow(QPoint over, QString* error) {
    return findNativeSurface(log_.mainSurface, over, &windowAt_, error);
}

bool TestE2eWayland::findNativeSurface(int surface, QPoint over, QPoint* at, QString* error,
                                       int timeoutMs) {
    // The pointer goes back and forth by one pixel until two motions in a
    // row are reported one pixel apart: a report that comes late (the
    // surface entered at the end of a move, say) cannot pass for the last.
    // It starts three pixels aside, so that the first of them is a motion
    // wherever the pointer rested.
    if (!pointerTool(
            {QStringLiteral("mousemove"), QString::number(over.x() + 3), QString::number(over.y())},
            error)) {
        return false;
    }
    std::optional<QPoint> previous;
    int previousOffset = 0;
    for (int round = 0; round < 20; ++round) {
        const int offset = 1 - round % 2;
        readLog();
        log_.pointerLocal.reset();
        if (!pointerTool({QStringLiteral("mousemove"), QString::number(over.x() + offset),
                          QString::number(over.y())},
                         error)) {
            return false;
        }
        if (!WaitUntil(
                [&] {
                    readLog();
                    return log_.pointerLocal.has_value() && log_.pointerSurface == surface;
                },
                timeoutMs)) {
            *error = QStringLiteral("the window is not told of the pointer");
            return false;
        }
        const QPoint local = *log_.pointerLocal;
        if (previous && local - *previous == QPoint(offset - previousOffset, 0)) {
            *at = over + QPoint(offset, 0) - local;
            return true;
        }
        previous = local;
        previousOffset = offset;
    }
    *error = QStringLiteral("the pointer's motions do not add up");
    return false;
}

bool TestE2eWayland::findNativeErrorBox(QRect* box, QString* error) {
    readLog();
    const QSize size = log_.errorBoxGeometry.size();
    if (log_.errorBoxSurface == 0 || size.width() < 20 || size.height() < 20) {
        *error = QStringLiteral("the error box has not set its geometry");
        return false;
    }
    // Steps of half the box's size cannot miss it. A step is over once the
    // program has been told where the pointer went: over the box, over the
    // main window at that very point, or over none of its surfaces. The
    // last can only be told afresh when the pointer was over one of them
    // before, so a step that ends there is followed by one back to the main
    // window's middle; a report that comes late, or a frame left over from
    // the step before, cannot pass for this step's.
    const QPoint home = windowAt_ + log_.mainGeometry.center();
    const auto told = [&](QPoint p, bool outside) {
        readLog();
        if (log_.pointerSurface == log_.errorBoxSurface) {
            // Only a place told since the move: the box may have come up
            // under the pointer where it rested before.
            return log_.pointerLocal.has_value();
        }
        if (log_.pointerSurface == 0) {
            return outside;
        }
        return log_.pointerSurface == log_.mainSurface && log_.pointerLocal.has_value() &&
               *log_.pointerLocal + windowAt_ == p;
    };
    // Under load the compositor may pass a motion on late or not at all: one
    // the program is not told of is made again, one pixel aside and back.
    const auto step = [&](QPoint p, bool outside) {
        for (int round = 0; round < 10; ++round) {
            readLog();
            log_.pointerLocal.reset();
            if (round > 0 && !pointerTool({QStringLiteral("mousemove"), QString::number(p.x() + 1),
                                           QString::number(p.y())},
                                          error)) {
                return false;
            }
            if (!pointerTool(
                    {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())},
                    error)) {
                return false;
            }
            if (WaitUntil([&] { return told(p, outside); }, 3000)) {
                return true;
            }
        }
        *error =
            QStringLiteral("the program is not told of the pointer at %1,%2").arg(p.x()).arg(p.y());
        return false;
    };
    const int dx = size.width() / 2;
    const int dy = size.height() / 2;
    // The walk starts from the main window too: where the pointer was
    // before is the program's old news. A box told of that is not under the
    // pointer (it came up under the pointer's resting place, and the news
    // came late) is news of the past too: the walk takes that place again.
    bool outside = true;
    int stale = 0;
    for (int y = dy / 2; y < kOutput.height(); y += dy) {
        for (int x = dx / 2; x < kOutput.width(); x += dx) {
            QPoint at = home;
            if (outside && !step(home, false)) {
                return false;
            }
            if (log_.pointerSurface != log_.errorBoxSurface) {
                at = QPoint(x, y);
                if (!step(at, true)) {
                    return false;
                }
            }
            if (log_.pointerSurface == log_.errorBoxSurface) {
                QPoint origin;
                QString why;
                if (findNativeSurface(log_.errorBoxSurface, at, &origin, &why, 3000)) {
                    *box = QRect(origin + log_.errorBoxGeometry.topLeft(),
                                 log_.errorBoxGeometry.size());
                    return true;
                }
                if (++stale > 5) {
                    *error = QStringLiteral("the error box is told of where it is not: ") + why;
                    return false;
                }
                x -= dx;
                outside = true;
                continue;
            }
            outside = log_.pointerSurface == 0;
        }
    }
    *error = QStringLiteral("the pointer found the error box nowhere on the screen");
    return false;
}

bool TestE2eWayland::dragDown(const QRect& client, int by, QString* error) {
    const QPoint title(client.center().x(), client.top() - 12);
    // The press must find the pointer over the title bar, as the program
    // sees it where the title bar is the program's own (not on KWin's).
    if ((native_ && !kOnKWin && !pointerReaches(title, error)) ||
        !pointerTool({QStringLiteral("mousemove"), QString::number(title.x()),
                      QString::number(title.y()), QStringLiteral("mousedown"), QStringLiteral("1")},
                     error)) {
        return false;
    }
    // The compositor moves the window by the pointer's way from where its
    // move began; the move begins once the press has gone round the
    // program (native) or the X window manager (XWayland), and only then
    // does the pointer go on.
    bool moving = false;
    if (kOnKWin) {
        // KWin draws the title bar round a native window too, and moves
        // the window by the pointer's way from where the button went
        // down, as mutter's own title bar does.
        moving = true;
    } else if (native_) {
        // The window loses the pointer when Weston's move begins; mutter
        // moves from where the button went down, and takes the pointer from
        // the window at the next motion only.
        moving = WaitUntil([&] {
            readLog();
            return kOnMutter ? log_.moveAsked : log_.moveBegun;
        });
    } else if (kOnMutter) {
        // mutter's own title bar starts a move only once the pointer has
        // gone past a threshold, and moves from where the button went down:
        // the way there is the way the window goes.
        moving = true;
    } else {
        QRect now;
        moving = WaitUntil(
            [&] {
                if (!pointerTool({QStringLiteral("mousemove"), QString::number(title.x()),
                                  QString::number(title.y() + 1)},
                                 nullptr)) {
                    return false;
                }
                if (locateClient(&now, nullptr) && now.top() == client.top() + 1) {
                    return true;
                }
                pointerTool({QStringLiteral("mousemove"), QString::number(title.x()),
                             QString::number(title.y())},
                            nullptr);
                return false;
            },
            30000, 100);
    }
    if (!pointerTool({QStringLiteral("mousemove"), QString::number(title.x()),
                      QString::number(title.y() + by / 2), QStringLiteral("mousemove"),
                      QString::number(title.x()), QString::number(title.y() + by),
                      QStringLiteral("mouseup"), QStringLiteral("1")},
                     error)) {
        return false;
    }
    if (!moving) {
        *error = QStringLiteral("the title bar does not move the window");
        return false;
    }
    if (native_) {
        return findNativeWindow(client.topLeft() + QPoint(100, by + 100), error);
    }
    QRect now;
    if (!WaitUntil([&] { return locateClient(&now, nullptr) && now.top() == client.top() + by; })) {
        *error = QStringLiteral("the window does not come to its new place");
        return false;
    }
    return true;
}

void TestE2eWayland::useTheWindow() {
    QFETCH(bool, native);
    native_ = native;
    log_ = TProtocolLog();
    rawLog_.clear();
    windowAt_ = QPoint(0, 0);
    if (const QString skip = startReadableDesktop(kOutput); !skip.isEmpty()) {
        QSKIP(qPrintable(skip));
    }
    QString why;

    QProcessEnvironment env = WithAccessibilityBridge(bus_->environment(ProgramEnvironment(*x_)));
    env = native ? compositor_->nativeEnvironment(env) : compositor_->bothEnvironment(env);
    if (native) {
        env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("1"));
    }
    program_ = std::make_unique<QProcess>();
    program_->setProcessEnvironment(env);
    program_->setProcessChannelMode(QProcess::MergedChannels);
    const QString outputPath =
        QDir(compositor_->runtimeDir()).filePath(QStringLiteral("brickcalc.out"));
    program_->setStandardOutputFile(outputPath);
    program_->setChildProcessModifier(test::EndWithParent);
    program_->start(QStringLiteral(BRICKCALC_E2E_PROGRAM), {});
    QVERIFY2(program_->waitForStarted(30000), qPrintable(program_->errorString()));
    output_ = std::make_unique<QFile>(outputPath);
    QVERIFY(WaitUntil([&] { return output_->open(QIODevice::ReadOnly); }));

    // It opens: the defaults over AT-SPI, the window where the platform says.
    E2E_DO(expectText(NameOf("Edit_h"), QStringLiteral("3"), E2E_ERR));
    if (native) {
        QVERIFY2(WaitUntil([&] {
                     readLog();
                     return log_.mainSurface != 0 && log_.keyboardSurface == log_.mainSurface &&
                            log_.mainGeometry.width() >= 828;
                 }),
                 qPrintable(QStringLiteral("no focused toplevel: ") + rawLog_.right(3000)));
        QVERIFY2(xMainWindow().isEmpty(), "the window went to XWayland");
        E2E_DO(findNativeWindow(QPoint(kOutput.width() / 2, kOutput.height() / 2), E2E_ERR));
    } else {
        QVERIFY2(WaitUntil([&] { return !xMainWindow().isEmpty(); }),
                 "the window did not go to XWayland");
        readLog();
        QVERIFY2(!rawLog_.contains(QStringLiteral("xdg_toplevel")), "a Wayland toplevel");
    }
    const QString caption =
        ExpectedCaption(QStringLiteral(BRICKCALC_E2E_SITE), QStringLiteral(BRICKCALC_E2E_VERSION));
    if (native) {
        QCOMPARE(log_.mainTitle, caption);
    } else {
        QString name;
        E2E_DO(xTool({QStringLiteral("getwindowname"), xMainWindow()}, &name, E2E_ERR));
        QCOMPARE(name.trimmed(), caption);
    }
    QRect client;
    E2E_DO(locateClient(&client, E2E_ERR));
    if (!native) {
        // The program may move its window once after it first shows: the
        // place counts once it stands still.
        QVERIFY2(WaitUntil(
                     [&] {
                         const QRect before = client;
                         return locateClient(&client, nullptr) && client == before;
                     },
                     10000, 300),
                 "the window does not stand still");
    }
    // Only the layout table's places are asked of the driver: no X window.
    TFormDriver form(*x_, QString());
    auto at = [&](const char* name, QPoint offset = {}) {
        return client.topLeft() + form.controlRect(QString::fromLatin1(name)).center() + offset;
    };

    // A click under a shown hint reaches the field beneath it and the keys follow.
    E2E_DO(pointerReaches(at("Edit_a"), E2E_ERR));
    QRect hint;
    E2E_DO(waitForHint(&hint, E2E_ERR));
    const QPoint target = at("Edit_h", QPoint(20, 0));
    QVERIFY2(hint.contains(target),
             qPrintable(QStringLiteral("the hint at %1,%2 %3x%4 leaves %5,%6")
                            .arg(hint.x())
                            .arg(hint.y())
                            .arg(hint.width())
                            .arg(hint.height())
                            .arg(target.x())
                            .arg(target.y())));
    // The hint as it was shown: the click takes it away.
    TProtocolLog::TPopup shown;
    if (native) {
        QVERIFY(log_.hint() != nullptr);
        shown = *log_.hint();
    }
    const qsizetype pressesBefore = log_.presses.size();
    E2E_DO(x_->click(target, E2E_ERR));
    E2E_DO(x_->key({QStringLiteral("ctrl+a")}, E2E_ERR));
    E2E_DO(x_->typeText(QStringLiteral("5"), E2E_ERR));
    E2E_DO(expectText(NameOf("Edit_h"), QStringLiteral("5"), E2E_ERR));
    E2E_DO(expectText(NameOf("Edit_a"), QStringLiteral("8"), E2E_ERR));
    if (native) {
        // The press came while the hint was on the screen, and went to the window.
        readLog();
        QVERIFY(log_.presses.size() > pressesBefore);
        const TProtocolLog::TPress press = log_.presses[pressesBefore];
        QVERIFY2(press.hintShown, "the hint had gone before the click");
        QCOMPARE(press.surface, log_.mainSurface);
        // It too asks to be flipped or slid onto the screen, both ways.
        QCOMPARE(shown.adjustment & kAllAdjustments, kAllAdjustments);
        // By the input region it has, which leaves none of its surface.
        QVERIFY2(shown.inputRegionSet, "the hint's surface keeps its whole input region");
        for (const QRect& r : shown.inputRegion) {
            QVERIFY2(!r.intersects(QRect(QPoint(), shown.placed.size())),
                     "the hint's input region covers part of it");
        }
    }

    // The pointer goes from one field to another while the first one's hint
    // shows: the next hint stands below the pointer at the second field, on
    // Wayland as a new popup, since a mapped one is not moved there.
    // The pointer rested on Edit_h while the digit was typed, so Edit_h's own
    // hint may still be up for a moment when the pointer reaches Edit_b: the
    // walk starts from the hint that stands at Edit_b.
    const QPoint start = at("Edit_b");
    E2E_DO(pointerReaches(start, E2E_ERR));
    QRect first;
    E2E_DO(waitForHint(&first, E2E_ERR));
    const QPoint second = at("Edit_h");
    QVERIFY2(WaitUntil([&] {
                 return shownHint(&first) && first.top() > start.y() && first.top() < second.y();
             }),
             qPrintable(QStringLiteral("the hint stands at %1,%2 %3x%4, the pointer at %5,%6")
                            .arg(first.x())
                            .arg(first.y())
                            .arg(first.width())
                            .arg(first.height())
                            .arg(start.x())
                            .arg(start.y())));
    const qsizetype popupsBefore = log_.popups.size();
    E2E_DO(pointerReaches(second, E2E_ERR));
    QRect next;
    QVERIFY2(WaitUntil([&] {
                 return shownHint(&next) && next.top() > second.y() && next.top() < second.y() + 40;
             }),
             qPrintable(QStringLiteral("the hint stays at %1,%2 %3x%4, the pointer at %5,%6")
                            .arg(next.x())
                            .arg(next.y())
                            .arg(next.width())
                            .arg(next.height())
                            .arg(second.x())
                            .arg(second.y())));
    if (native) {
        QVERIFY(log_.popups.size() > popupsBefore);
        QCOMPARE(log_.hint(), &log_.popups.last());
    }
    E2E_DO(x_->click(at("Edit_h"), E2E_ERR));

    // The list of "Кладочная сетка" with the window dragged down: all its items show.
    // On KWin the window does not always open at one place through XWayland
    // (mostly at the program's fitted place, now and then at the screen's
    // top-left corner): it is dragged from wherever it is to where the box
    // ends 40 pixels above the screen's bottom.
    const int drag =
        kOnKWin
            ? kOutput.height() - 40 -
                  (client.top() + form.controlRect(QStringLiteral("ComboBox_Masonrymesh")).bottom())
            : kDrag;
    E2E_DO(dragDown(client, drag, E2E_ERR));
    const QRect before = client;
    E2E_DO(locateClient(&client, E2E_ERR));
    if (kOnKWin) {
        // KWin snaps a dragged window's edge to the screen's edge nearby
        // (by 4 pixels here): up to 10 pixels sideways are let pass.
        QCOMPARE(client.top(), before.top() + drag);
        QVERIFY2(qAbs(client.left() - before.left()) <= 10,
                 qPrintable(QString::number(client.left())));
    } else {
        QCOMPARE(client.topLeft(), before.topLeft() + QPoint(0, drag));
    }
    const QRect mesh =
        form.controlRect(QStringLiteral("ComboBox_Masonrymesh")).translated(client.topLeft());
    QVERIFY2(mesh.bottom() + kMeshItems * kItemHeight > kOutput.height(),
             qPrintable(QStringLiteral("the list would fit below its box at %1,%2 %3x%4")
                            .arg(mesh.x())
                            .arg(mesh.y())
                            .arg(mesh.width())
                            .arg(mesh.height())));
    E2E_DO(x_->click(mesh.center() + QPoint(0, -3), E2E_ERR));
    QRect list;
    E2E_DO(waitForList(&list, E2E_ERR));
    QVERIFY2(list.height() >= kMeshItems * kItemHeight, qPrintable(QString::number(list.height())));
    // At its box, as the program sees the box: just below it or just above.
    const QString where = QStringLiteral("the list at %1,%2 %3x%4, its box at %5,%6 %7x%8")
                              .arg(list.x())
                              .arg(list.y())
                              .arg(list.width())
                              .arg(list.height())
                              .arg(mesh.x())
                              .arg(mesh.y())
                              .arg(mesh.width())
                              .arg(mesh.height());
    qInfo("%s", qPrintable(where));
    if (native && (kOnMutter || kOnKWin)) {
        // mutter and KWin flip the list onto the screen, about the 1 x 1 point at
        // the box's bottom edge that Qt 6.4's Wayland layer anchors it at
        // rather than about the box: the flipped list ends where the box
        // ends and covers it.
        QVERIFY2(QRect(QPoint(), kOutput).contains(list), qPrintable(where));
        QVERIFY2(list.left() == mesh.left() && qAbs(list.bottom() - mesh.bottom()) <= 1 &&
                     list.top() < mesh.top(),
                 qPrintable(where));
    } else {
        QVERIFY2(list.left() == mesh.left() && (qAbs(list.top() - (mesh.bottom() + 1)) <= 1 ||
                                                qAbs(list.bottom() - mesh.top()) <= 1),
                 qPrintable(where));
    }
    if (native) {
        // The program asks the compositor to flip or slide the list onto
        // the screen; a Wayland client cannot do more, since it is never
        // told where it is. Weston 10 grants neither and leaves the list
        // where it does not fit, so where it goes is reported, not checked.
        const TProtocolLog::TPopup* p = log_.list();
        QVERIFY(p != nullptr);
        QVERIFY2((p->adjustment & kFlipY) != 0 && (p->adjustment & kSlideY) != 0,
                 qPrintable(QString::number(p->adjustment)));
        if (!QRect(QPoint(), kOutput).contains(list)) {
            qInfo("the compositor left the list at %d,%d %dx%d, off the %dx%d output", list.x(),
                  list.y(), list.width(), list.height(), kOutput.width(), kOutput.height());
        }
    } else {
        QVERIFY2(QRect(QPoint(), kOutput).contains(list), qPrintable(where));
    }
    E2E_DO(x_->key({QStringLiteral("Escape")}, E2E_ERR));
    E2E_DO(waitForNoList(E2E_ERR));

    // An estimate.
    TControlValues values = FirstDisplayValues();
    values.Edit_h = "5";
    E2E_DO(x_->click(at("Edit_b"), E2E_ERR));
    E2E_DO(x_->key({QStringLiteral("Return")}, E2E_ERR));
    E2E_DO(expectText(QStringLiteral("pane"), ExpectedReport(values).lines.join(QLatin1Char('\n')),
                      E2E_ERR));

    // The error box comes, goes with Enter, and the next keys land.
    TControlValues zero = values;
    zero.Edit_BrickLong = "0";
    const TExpectedReport partial = ExpectedReport(zero);
    QCOMPARE(partial.error, QStringLiteral("Floating point division by zero"));
    E2E_DO(x_->click(at("Edit_BrickLong"), E2E_ERR));
    E2E_DO(x_->key({QStringLiteral("ctrl+a")}, E2E_ERR));
    E2E_DO(x_->typeText(QStringLiteral("0"), E2E_ERR));
    E2E_DO(x_->key({QStringLiteral("Return")}, E2E_ERR));
    QString boxId;
    auto boxShown = [&] {
        if (native) {
            readLog();
            return log_.errorBoxAlive && log_.keyboardSurface != log_.mainSurface &&
                   log_.keyboardSurface != 0;
        }
        QString out;
        xTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
               QStringLiteral("^brickcalc$")},
              &out);
        boxId = out.trimmed();
        QString active;
        xTool({QStringLiteral("getactivewindow")}, &active);
        return !boxId.isEmpty() && active.trimmed() == boxId;
    };
    QVERIFY2(WaitUntil(boxShown), "no focused error box");
    {
        // The compositor places the box, wherever it likes, as long as the
        // whole box is on the screen.
        QRect box;
        if (native) {
            E2E_DO(findNativeErrorBox(&box, E2E_ERR));
        } else {
            QVERIFY(xWindowRect(boxId, &box));
        }
        const QString boxWhere = QStringLiteral("the error box at %1,%2 %3x%4")
                                     .arg(box.x())
                                     .arg(box.y())
                                     .arg(box.width())
                                     .arg(box.height());
        qInfo("%s", qPrintable(boxWhere));
        QVERIFY2(QRect(QPoint(), kOutput).contains(box), qPrintable(boxWhere));
    }
    const QString mainId = xMainWindow();
    QElapsedTimer sinceClose;
    E2E_DO(x_->key({QStringLiteral("Return")}, E2E_ERR));
    sinceClose.start();
    // The keys go on once the compositor has given the keyboard back to the
    // window: Weston does that only when the box's closing fade is over, and
    // keys typed before then reach no window at all.
    QVERIFY2(WaitUntil([&] {
                 if (native) {
                     readLog();
                     return !log_.errorBoxAlive && log_.keyboardSurface == log_.mainSurface;
                 }
                 QString active;
                 xTool({QStringLiteral("getactivewindow")}, &active);
                 return active.trimmed() == mainId;
             }),
             "the window does not get the keyboard back");
    qInfo("the keyboard came back to the window %lld ms after the box closed",
          static_cast<long long>(sinceClose.elapsed()));
    E2E_DO(expectText(QStringLiteral("pane"), partial.lines.join(QLatin1Char('\n')), E2E_ERR));
    E2E_DO(x_->key({QStringLiteral("ctrl+a")}, E2E_ERR));
    E2E_DO(x_->typeText(QStringLiteral("250"), E2E_ERR));
    E2E_DO(x_->key({QStringLiteral("Return")}, E2E_ERR));
    E2E_DO(expectText(NameOf("Edit_BrickLong"), QStringLiteral("250"), E2E_ERR));
    E2E_DO(expectText(QStringLiteral("pane"), ExpectedReport(values).lines.join(QLatin1Char('\n')),
                      E2E_ERR));

    // The close box of the frame: Qt's own on Wayland, Weston's round an X11
    // window; KWin's Breeze frame has its close box at Qt's place, both ways.
    E2E_DO(locateClient(&client, E2E_ERR));
    const QPoint closeBox = native ? QPoint(client.right() - 13, client.top() - 15)
                                   : QPoint(client.right() - 14, client.top() - 14);
    E2E_DO(x_->click(closeBox, E2E_ERR));
    QVERIFY2(program_->waitForFinished(30000), "the window does not close");
    QCOMPARE(program_->exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_->exitCode(), 0);
    program_.reset();
    output_.reset();
    bus_.reset();
    compositor_.reset();
    x_.reset();
}

// Weston's X window manager tells a window nothing of its frame's moves, so
// the program's own watch on the frame tells the toolkit. A window dragged
// and at once resized while the program cannot answer (held still here, as
// a slow or emulated machine leaves it) is laid out for its new size once it
// runs again: the pane reaches down to the new bottom and takes a click
// there, and its text is copied from XWayland's clipboard.
void TestE2eWayland::moveAndResizeWhileBusyOnXWayland() {
    const QSize output(900, 1000);
    const int tall = kFormClientSize.height() + 250;
    if (kOnMutter || kOnKWin) {
        QSKIP("checked on Weston's XWayland, whose window manager reports no frame moves");
    }
    native_ = false;
    if (const QString skip = startDesktop(output); !skip.isEmpty()) {
        QSKIP(qPrintable(skip));
    }
    program_ = std::make_unique<QProcess>();
    program_->setProcessEnvironment(compositor_->bothEnvironment(ProgramEnvironment(*x_)));
    program_->setProcessChannelMode(QProcess::ForwardedChannels);
    program_->setChildProcessModifier(test::EndWithParent);
    program_->start(QStringLiteral(BRICKCALC_E2E_PROGRAM), {});
    QVERIFY2(program_->waitForStarted(30000), qPrintable(program_->errorString()));
    QVERIFY2(WaitUntil([&] { return !xMainWindow().isEmpty(); }),
             "the window did not go to XWayland");

    QRect client;
    E2E_DO(locateClient(&client, E2E_ERR));
    TFormDriver form(*x_, QString());
    const auto at = [&](const char* name) {
        return client.topLeft() + form.controlRect(QString::fromLatin1(name)).center();
    };
    // Whether a click at `point` focuses a control whose whole text, copied,
    // comes to XWayland's clipboard as `expected`; `copied` is what came.
    const QString report = ExpectedReport(FirstDisplayValues()).lines.join(QLatin1Char('\n'));
    QString copied;
    const auto copiesAt = [&](QPoint point) {
        return x_->click(point) && x_->key({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")}) &&
               WaitUntil(
                   [&] {
                       return test::RunTool(QStringLiteral("xclip"),
                                            {QStringLiteral("-selection"),
                                             QStringLiteral("clipboard"), QStringLiteral("-o")},
                                            compositor_->xwaylandToolEnvironment(
                                                QProcessEnvironment::systemEnvironment()),
                                            &copied) &&
                              copied == report;
                   },
                   2000);
    };
    // Clicks and keys are tried again until they land: nothing on the screen
    // tells when the program has caught up with what came before.
    // The window may still be moved once after it first shows.
    WaitUntil(
        [&] {
            return locateClient(&client, nullptr) && x_->click(at("ButtonCalc")) &&
                   copiesAt(at("RichEdit"));
        },
        20000, 200);
    QCOMPARE(copied, report);
    E2E_DO(x_->click(at("Edit_a"), E2E_ERR));

    // The drag begins while the program runs (the manager takes the press
    // on its frame only from a window that answers); the rest of the way, up
    // to near the screen's top wherever the compositor put the window, and
    // the resize come while it is held.
    const QPoint title(client.center().x(), client.top() - 12);
    const auto pointerTo = [&](QPoint p, QStringList more = {}) {
        return pointerTool(QStringList{QStringLiteral("mousemove"), QString::number(p.x()),
                                       QString::number(p.y())} +
                               more,
                           nullptr);
    };
    QVERIFY(pointerTo(title, {QStringLiteral("mousedown"), QStringLiteral("1")}));
    QRect now;
    QVERIFY2(WaitUntil(
                 [&] {
                     if (pointerTo(title + QPoint(0, 1)) && locateClient(&now, nullptr) &&
                         now.top() == client.top() + 1) {
                         return true;
                     }
                     pointerTo(title);
                     return false;
                 },
                 30000, 100),
             "the title bar does not move the window");
    const int by = 60 - client.top();
    const auto pid = static_cast<pid_t>(program_->processId());
    QVERIFY(::kill(pid, SIGSTOP) == 0);
    QString error;
    const QRect before = client;
    const bool resized =
        pointerTo(title + QPoint(0, by), {QStringLiteral("mouseup"), QStringLiteral("1")}) &&
        WaitUntil([&] { return locateClient(&now, &error) && now.top() == client.top() + by; }) &&
        xTool({QStringLiteral("windowsize"), xMainWindow(),
               QString::number(kFormClientSize.width()), QString::number(tall)},
              nullptr, &error) &&
        WaitUntil([&] { return locateClient(&client, &error) && client.height() == tall; });
    QVERIFY(::kill(pid, SIGCONT) == 0);
    QVERIFY2(resized, qPrintable(QStringLiteral("the window is not moved and resized: ") + error));
    QCOMPARE(client.topLeft(), before.topLeft() + QPoint(0, by));

    // Below where the pane ended before: a form left at the old size takes
    // no click there and the focus stays in the field.
    // Below where the pane ended before: a form left at the old size takes
    // no click there and the focus stays in the field.
    const QRect pane = form.controlRect(QStringLiteral("RichEdit"));
    const QPoint low = client.topLeft() + QPoint(pane.left() + 40, tall - 20);
    WaitUntil([&] { return copiesAt(low); }, 10000, 200);
    QCOMPARE(copied, report);

    program_->terminate();
    QVERIFY(program_->waitForFinished(30000));
    program_.reset();
    compositor_.reset();
    x_.reset();
}

void TestE2eWayland::smallScaledScreenAsANativeClient_data() {
    AddSmallScaledScreens();
}

// As a native client on a small output at a scale factor, under a
// compositor that draws the frame itself and places the window: the window
// and its title bar lie wholly on the output, and "Расчитать", "Печать" and
// the site link are scrolled to with the wheel and clicked.
void TestE2eWayland::smallScaledScreenAsANativeClient() {
    QFETCH(QSize, screen);
    QFETCH(QString, scale);
    if (!kOnKWin) {
        QSKIP("checked on KWin, which draws the frame of a native window itself");
    }
    const double factor = scale.toDouble();
    native_ = true;
    log_ = TProtocolLog();
    rawLog_.clear();
    windowAt_ = QPoint(0, 0);
    if (const QString skip = startReadableDesktop(screen); !skip.isEmpty()) {
        QSKIP(qPrintable(skip));
    }
    QString why;
    QProcessEnvironment env = WithAccessibilityBridge(bus_->environment(ProgramEnvironment(*x_)));
    env = compositor_->nativeEnvironment(env);
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    const QString runtime = compositor_->runtimeDir();
    env.insert(QStringLiteral("CUPS_SERVER"), QDir(runtime).filePath(QStringLiteral("no-cups")));
    // Qt opens an address with the desktop's xdg-open: one first on PATH
    // writes it down.
    const QString opened = QDir(runtime).filePath(QStringLiteral("opened"));
    {
        QFile opener(QDir(runtime).filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened).toUtf8());
        opener.close();
        opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    }
    env.insert(QStringLiteral("PATH"),
               runtime + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    program_ = std::make_unique<QProcess>();
    program_->setProcessEnvironment(env);
    program_->setProcessChannelMode(QProcess::MergedChannels);
    const QString outputPath = QDir(runtime).filePath(QStringLiteral("brickcalc.out"));
    program_->setStandardOutputFile(outputPath);
    program_->setChildProcessModifier(test::EndWithParent);
    program_->start(QStringLiteral(BRICKCALC_E2E_PROGRAM), {});
    QVERIFY2(program_->waitForStarted(30000), qPrintable(program_->errorString()));
    output_ = std::make_unique<QFile>(outputPath);
    QVERIFY(WaitUntil([&] { return output_->open(QIODevice::ReadOnly); }));

    E2E_DO(expectText(NameOf("Edit_h"), QStringLiteral("3"), E2E_ERR));
    QVERIFY2(WaitUntil([&] {
                 readLog();
                 return log_.mainSurface != 0 && log_.keyboardSurface == log_.mainSurface &&
                        !log_.mainGeometry.isEmpty();
             }),
             qPrintable(QStringLiteral("no focused toplevel: ") + rawLog_.right(3000)));
    E2E_DO(findNativeWindow(QPoint(screen.width() / 2, screen.height() / 2), E2E_ERR));
    readLog();
    // KWin's frame lies outside the window's geometry.
    const QRect client(windowAt_ + log_.mainGeometry.topLeft(), log_.mainGeometry.size());
    const QRect output(QPoint(0, 0), screen);
    qInfo("%dx%d at %s: client %d,%d %dx%d", screen.width(), screen.height(), qPrintable(scale),
          client.x(), client.y(), client.width(), client.height());
    QVERIFY2(output.contains(client), "the window is not wholly on the screen");
    // The title bar above it, whole: between the output's top and the
    // client, some row of the output's own background shows above the frame.
    TXSession& x = *x_;
    const QString shotPath = QDir(runtime).filePath(QStringLiteral("shot.png"));
    QVERIFY(x.screenshot(shotPath));
    const QImage shot(shotPath);
    const QRgb bare = shot.pixel(0, screen.height() - 1);
    const auto bareRow = [&](int y) {
        for (int px = client.left() + client.width() / 4; px < client.right() - client.width() / 4;
             ++px) {
            if (shot.pixel(px, y) != bare) {
                return false;
            }
        }
        return true;
    };
    int titleTop = client.top() - 1;
    while (titleTop >= 0 && !bareRow(titleTop)) {
        --titleTop;
    }
    QVERIFY2(titleTop >= 0, "the title bar reaches past the output's top");
    QVERIFY2(client.top() - titleTop > 10,
             qPrintable(QStringLiteral("no title bar above the window (%1 rows)")
                            .arg(client.top() - titleTop - 1)));
    qInfo("title bar from row %d to %d", titleTop + 1, client.top() - 1);
    // As large as designed where that fits; smaller by what the output lacks.
    QVERIFY(client.width() <= qRound(kFormClientSize.width() * factor) + 1);
    QVERIFY(client.height() <= qRound(kFormClientSize.height() * factor) + 1);
    QVERIFY(client.width() >= qRound(kColumnWidth * factor) - 1);

    const auto on = [&](QPoint logical) {
        return client.topLeft() +
               QPoint(qRound(logical.x() * factor), qRound(logical.y() * factor));
    };
    E2E_DO(pointerReaches(on(QPoint(400, 40)), E2E_ERR));
    E2E_DO(pointerTool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("10"),
                        QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("5")},
                       E2E_ERR));
    // The command strip: where the whole stack puts it, or at the column's foot.
    const int logicalHeight = qFloor(client.height() / factor);
    const int panelTop =
        std::min(5 + 99 + 265 + 3 * kFoldedHeight, logicalHeight - kColumnMargin - 33);
    QVERIFY(on(QPoint(0, panelTop + 33)).y() <= client.bottom() + 1);

    E2E_DO(pointerReaches(on(QPoint(kColumnMargin + 10 + 37, panelTop + 20)), E2E_ERR));
    E2E_DO(pointerTool({QStringLiteral("click"), QStringLiteral("1")}, E2E_ERR));
    E2E_DO(expectText(QStringLiteral("pane"),
                      ExpectedReport(FirstDisplayValues()).lines.join(QLatin1Char('\n')), E2E_ERR));

    E2E_DO(pointerReaches(on(QPoint(kColumnMargin + 95 + 37, panelTop + 20)), E2E_ERR));
    E2E_DO(pointerTool({QStringLiteral("click"), QStringLiteral("1")}, E2E_ERR));
    QVERIFY2(WaitUntil([&] {
                 readLog();
                 return log_.errorBoxAlive && log_.keyboardSurface != log_.mainSurface;
             }),
             "\"Печать\" shows no error box");
    E2E_DO(x.key({QStringLiteral("Return")}, E2E_ERR));
    QVERIFY2(WaitUntil([&] {
                 readLog();
                 return !log_.errorBoxAlive && log_.keyboardSurface == log_.mainSurface;
             }),
             "the error box does not close on Enter");

    E2E_DO(pointerReaches(on(QPoint(kColumnMargin + 395 + 15, panelTop + 19)), E2E_ERR));
    E2E_DO(pointerTool({QStringLiteral("click"), QStringLiteral("1")}, E2E_ERR));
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

    program_->terminate();
    QVERIFY(program_->waitForFinished(30000));
    program_.reset();
    output_.reset();
    bus_.reset();
    compositor_.reset();
    x_.reset();
}

QTEST_GUILESS_MAIN(TestE2eWayland)
#include "tst_e2e_wayland.moc"
