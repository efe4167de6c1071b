// What both start-up probes share: once the first frame that its window
// paints after start-up is done, the program tells the timing program how many
// shared objects it had loaded by then, and quits.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <link.h>

namespace probe {

// Shared objects with a file name: the libraries the loader mapped and the
// plugins Qt opened, not the program itself.
inline int SharedObjectCount() {
  int count = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') ++*static_cast<int*>(data);
        return 0;
      },
      &count);
  return count;
}

// Watches every event of the application. The first paint event of a widget
// of window() after startedUp() holds ends the program once that frame is
// done: the report and the quit are queued behind the paint, so they run after
// the frame has reached the window.
class TFirstFrame : public QObject {
 public:
  TFirstFrame(std::function<QWidget*()> window, std::function<bool()> startedUp)
      : window_(std::move(window)), startedUp_(std::move(startedUp)) {
    QCoreApplication::instance()->installEventFilter(this);
    // A probe that never paints must not hang the timing program.
    QTimer::singleShot(20000, [] { std::_Exit(3); });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
      QWidget* const target = window_();
      if (target != nullptr && static_cast<QWidget*>(watched)->window() == target && startedUp_()) {
        painted_ = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
              std::printf("shared-objects %d\n", SharedObjectCount());
              std::fflush(stdout);
              QCoreApplication::quit();
            },
            Qt::QueuedConnection);
      }
    }
    return false;
  }

 private:
  std::function<QWidget*()> window_;
  std::function<bool()> startedUp_;
  bool painted_ = false;
};

}  // namespace probe
