// A window of Dayquill created at start-up whose controls are made only at
// its first use, so a start-up that never opens it does not build them; and
// the handle through which the program and the tests reach it.
#pragma once

#include <QWidget>

class QEvent;

class TDeferredWindow : public QWidget {
 public:
  // Makes the controls, once, from what the window's creation found; the
  // window does before it is first shown or polished.
  void BuildControls();
  bool ControlsBuilt() const { return built_; }

 protected:
  TDeferredWindow(QWidget* parent, Qt::WindowFlags flags);

  // Makes the controls and sets them up; what the creation does with visible
  // or stored effects stays in the window's constructor.
  virtual void MakeControls() = 0;

  void setVisible(bool visible) override;
  bool event(QEvent* event) override;

 private:
  bool built_ = false;
};

// Only Window() makes the controls; no other use of the handle does.
template <typename T>
class TFormHandle {
 public:
  TFormHandle& operator=(T* window) {
    window_ = window;
    return *this;
  }
  // The window with its controls made; none before it is created.
  T* Window() const {
    if (window_) window_->BuildControls();
    return window_;
  }
  // The window only if its controls are made: for code that must not make them.
  T* IfBuilt() const { return window_ && window_->ControlsBuilt() ? window_ : nullptr; }
  bool Created() const { return window_ != nullptr; }
  void Destroy() {
    delete window_;
    window_ = nullptr;
  }

 private:
  T* window_ = nullptr;
};
