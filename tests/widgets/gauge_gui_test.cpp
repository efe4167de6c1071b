// The bar gauge reads whole percentages rounded down.
#include "widgets/gauge.h"

#include <gtest/gtest.h>

TEST(TGauge, ReadsTheWholePercentageRoundedDown) {
  TGauge gauge;
  gauge.SetMaxValue(1000);
  const struct {
    int progress;
    const char* text;
  } cases[] = {{0, "0%"}, {5, "0%"}, {9, "0%"}, {10, "1%"}, {250, "25%"}, {999, "99%"}, {1000, "100%"}};
  // With a maximum of 1000 each tenth of a percent is dropped, not rounded: 5 and 9 read 0%, 999
  // reads 99%, and only 1000 reaches 100%.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    gauge.SetProgress(c.progress);
    EXPECT_EQ(gauge.Progress(), c.progress);
    EXPECT_EQ(gauge.text().toStdString(), c.text);
  }
}

TEST(TGauge, CountsFromItsMinimum) {
  TGauge gauge;
  gauge.SetMinValue(100);
  gauge.SetMaxValue(300);
  gauge.SetProgress(199);
  // The share counts from the minimum: (199 - 100) / (300 - 100) is 49.5%, which reads 49%.
  EXPECT_EQ(gauge.text().toStdString(), "49%");
  gauge.reset();  // the value drops below the minimum
  // A value under the minimum reads 0% rather than a negative share.
  EXPECT_EQ(gauge.text().toStdString(), "0%");
}
