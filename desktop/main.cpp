// Dayquill, the calendar program.
#include "desktop/startup.h"

int main(int argc, char** argv) { return DayquillMain(argc, argv); }
