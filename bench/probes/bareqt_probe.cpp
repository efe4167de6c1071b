// The yardstick of start-up: a minimal Qt Widgets program showing one window,
// quitting after its first frame.
#include "bench/probes/firstframe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  probe::TFirstFrame firstFrame([&window] { return &window; }, [] { return true; });
  window.show();
  return QApplication::exec();
}
