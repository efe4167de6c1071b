// Edit box and spin field: texts cut to their width, spin steps.
#include "widgets/edits.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

TEST(Edits, AnEditBoxCutsSetAndTypedTextToItsWidth) {
  TEdit edit;
  edit.SetMaxLength(25);
  edit.SetText(std::string(30, 'p'));
  EXPECT_EQ(edit.Text(), std::string(25, 'p'));

  edit.SetText("");
  edit.show();
  QTest::keyClicks(&edit, QString(30, 'q'));
  EXPECT_EQ(edit.Text(), std::string(25, 'q'));
}

TEST(Edits, ASpinFieldShowsItsTextAsSetAndStepsWithinItsLimits) {
  TSpinEdit width;
  width.SetLimits(10, 100);
  width.SetText("1x");  // a hand-edited setting shows as it is stored
  EXPECT_EQ(width.Text(), "1x");

  width.SetText("99");
  width.stepBy(5);
  EXPECT_EQ(width.Text(), "100");
  width.SetText("12");
  width.stepBy(-5);
  EXPECT_EQ(width.Text(), "10");

  TSpinEdit border;  // no limits
  border.SetText("0");
  border.stepBy(-3);
  EXPECT_EQ(border.Text(), "-3");
  EXPECT_EQ(border.Value(), -3);
}

TEST(Edits, ASpinFieldTakesTypedDigitsUpToItsWidth) {
  TSpinEdit border;
  border.SetMaxLength(2);
  border.show();
  QTest::keyClicks(&border, "1a00");
  EXPECT_EQ(border.Text(), "10");
}

// Typing takes a sign and digits and nothing else, as the pattern
// ^[+-]?[0-9]*$ would.
TEST(Edits, ASpinFieldAcceptsASignAndDigitsOnly) {
  const struct {
    QString input;
    bool accepted;
  } cases[] = {
      {"", true},      {"+", true},       {"-", true},      {"12", true},       {"-12", true},
      {"+0", true},    {"12\n", true},    {"1a", false},    {" 1", false},      {"1-", false},
      {"+-1", false},  {"12\n\n", false}, {"\n1", false},  {QString(QChar(0x0663)), false},
  };
  TSpinEdit spin;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input.toStdString());
    QString text = c.input;
    int pos = 0;
    EXPECT_EQ(spin.validate(text, pos), c.accepted ? QValidator::Acceptable : QValidator::Invalid);
  }
}
