// Edit box and spin field: texts cut to their width, spin steps.
#include "widgets/edits.h"

#include "tests/support/typing.h"
#include "widgets/latin1.h"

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

// A path box gives back the bytes it was given while it shows them, a stored
// Latin-1 name included, and the bytes of a typed name in UTF-8.
TEST(Edits, APathBoxKeepsTheBytesItShowsUntilTheUserChangesThem) {
  const struct {
    const char* name;
    std::string stored;
    QString shown;
  } cases[] = {
      {"UTF-8", "/srv/B\xC3\xBC" "cher/", QString::fromUtf8("/srv/Bücher/")},
      {"Latin-1 of an earlier version", "/srv/B\xFC" "cher/", QString::fromUtf8("/srv/Bücher/")},
      {"ASCII", "/srv/pages/", "/srv/pages/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TEdit edit;
    edit.SetMaxLength(128);
    edit.SetPath(c.stored);
    EXPECT_EQ(edit.text(), c.shown);
    EXPECT_EQ(edit.Path(), c.stored);

    edit.show();
    edit.end(false);
    TypeText(&edit, QString::fromUtf8("ä"));
    EXPECT_EQ(edit.Path(), PathFromQt(c.shown + QString::fromUtf8("ä")));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.Path(), c.stored);  // typed back to what it showed
  }
  // Set as plain text, the box's text is the path.
  TEdit edit;
  edit.SetPath("/srv/B\xFC" "cher/");
  edit.SetText("/srv/other");
  EXPECT_EQ(edit.Path(), "/srv/other");
}
