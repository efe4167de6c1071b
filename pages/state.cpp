// The one definition of the shared state of pages/.
#include "pages/state.h"

namespace {

// Builds the order 1 to 12 at compile time; the reset calls it again, so a reset and program start
// give the same order.
constexpr std::array<int32_t, 12> CalendarMonthOrder() {
  std::array<int32_t, 12> order{};
  for (int32_t k = 0; k < 12; ++k) order[static_cast<std::size_t>(k)] = k + 1;
  return order;
}

}  // namespace

std::array<int32_t, 12> MonthOrder = CalendarMonthOrder();
std::string PageFileName;
std::unique_ptr<TTextWriter> PageFile;
bool WritingYearPage = false;
std::string YearPrefix;

std::function<void()> GridToTodayHook;
std::function<TDateTime()> NowHook;
std::function<std::string(const TDateTime&)> ShortDateHook;
std::function<std::string(const TDateTime&)> LongTimeHook;

// Clears every global defined here; resetting PageFile destroys any open writer, and the cleared
// hooks count as not set again.
void ResetPagesState() {
  MonthOrder = CalendarMonthOrder();
  PageFileName.clear();
  PageFile.reset();
  WritingYearPage = false;
  YearPrefix.clear();
  GridToTodayHook = nullptr;
  NowHook = nullptr;
  ShortDateHook = nullptr;
  LongTimeHook = nullptr;
}
