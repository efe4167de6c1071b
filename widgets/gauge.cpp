// The bar gauge's percentage text.
#include "widgets/gauge.h"

#include <algorithm>

TGauge::TGauge(QWidget* parent) : QProgressBar(parent) {
  setOrientation(Qt::Horizontal);
  setRange(0, 100);
  setValue(0);
  setTextVisible(true);
  setAlignment(Qt::AlignCenter);
}

int TGauge::PercentDone() const {
  const long long span = static_cast<long long>(maximum()) - minimum();
  if (span <= 0) return 0;
  // QProgressBar's own text rounds to the nearest; the gauge never shows more than is used.
  // After reset() the value stands below the minimum.
  const long long done = std::max(0LL, static_cast<long long>(value()) - minimum());
  return static_cast<int>(done * 100 / span);
}

QString TGauge::text() const { return QString::number(PercentDone()) + QLatin1Char('%'); }
