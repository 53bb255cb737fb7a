// The end point of the start-up benchmarks: the first time the window is
// exposed.
//
// `TQuitAtFirstShow` watches the application for the first expose event of
// the window that `window` names; it lets that event through (so the window
// paints its first frame, as the user would see it), optionally describes the
// window, and ends the event loop right after it. One run of either start-up
// program is therefore "process start to first show", taken the same way for
// the product and for the bare Qt floor. `DescribeWidgets` prints the window's
// widget mix, so that the floor can be kept at the product's mix.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace brickcalc::bench {

// The program's own widget classes are counted as the Qt class they derive
// from, which is what the floor builds in their place.
inline const char* QtClassName(const QWidget& w) {
    const QMetaObject* meta = w.metaObject();
    while (meta->superClass() != nullptr && qstrncmp(meta->className(), "brickcalc::", 11) == 0) {
        meta = meta->superClass();
    }
    return meta->className();
}

inline void DescribeWidgets(const QWidget& window) {
    const QList<QWidget*> all = window.findChildren<QWidget*>();
    QMap<QString, int> byClass;
    for (const QWidget* w : all) {
        ++byClass[QString::fromLatin1(QtClassName(*w))];
    }
    std::printf("children %d\nsize %dx%d\n", static_cast<int>(all.size()), window.width(),
                window.height());
    for (auto it = byClass.cbegin(); it != byClass.cend(); ++it) {
        std::printf("class %s %d\n", qPrintable(it.key()), it.value());
    }
    for (const QComboBox* list : window.findChildren<QComboBox*>()) {
        std::printf("items %d\n", list->count());
    }
}

class TQuitAtFirstShow final : public QObject {
  public:
    // `window` is asked on every expose event: the product's window does not
    // exist yet when the watch starts.
    TQuitAtFirstShow(std::function<QWidget*()> window, bool describe)
        : QObject(qApp), window_(std::move(window)), describe_(describe) {
        qApp->installEventFilter(this);
        // A window that never becomes exposed (no display, a broken platform)
        // must fail the run rather than hang the measurement.
        QTimer::singleShot(30000, this, [] {
            std::fputs("window was not exposed within 30 s\n", stderr);
            std::_Exit(1);
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose || done_) {
            return false;
        }
        QWidget* window = window_();
        if (window != nullptr && watched == window->windowHandle() &&
            window->windowHandle()->isExposed()) {
            done_ = true;
            if (describe_) {
                DescribeWidgets(*window);
            }
            // exit() and not quit(): quit() would first ask every window to
            // close, which is work neither program's user sees. The loop ends
            // once this event has been delivered and painted.
            QCoreApplication::exit(0);
        }
        return false;
    }

  private:
    std::function<QWidget*()> window_;
    bool describe_;
    bool done_ = false;
};

}  // namespace brickcalc::bench
