// A window of Dayquill created at start-up whose controls are made only at
// its first use, so a start-up that never opens it does not build them.
#pragma once

#include <QWidget>

class QEvent;

class TDeferredWindow : public QWidget {
 public:
  // Makes the controls, once, from what the window's creation found: a
  // TFormHandle does at the window's first use, and so does the window before
  // it is first shown or polished.
  void BuildControls();

 protected:
  TDeferredWindow(QWidget* parent, Qt::WindowFlags flags);

  // Makes the controls and sets them up; what the creation does with visible
  // or stored effects stays in the window's constructor.
  virtual void MakeControls() = 0;
  bool ControlsBuilt() const { return built_; }

  void setVisible(bool visible) override;
  bool event(QEvent* event) override;

 private:
  bool built_ = false;
};
