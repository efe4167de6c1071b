// A horizontal bar gauge that reads its value as a whole percentage, rounded down.
#pragma once

#include <QProgressBar>

class TGauge : public QProgressBar {
  Q_OBJECT

 public:
  explicit TGauge(QWidget* parent = nullptr);

  void SetMinValue(int value) { setMinimum(value); }
  void SetMaxValue(int value) { setMaximum(value); }
  int MinValue() const { return minimum(); }
  int MaxValue() const { return maximum(); }
  void SetProgress(int value) { setValue(value); }
  int Progress() const { return value(); }

  // 0 to 100: the share of the way from MinValue to MaxValue, rounded down.
  int PercentDone() const;
  // "25%"
  QString text() const override;
};
