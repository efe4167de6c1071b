// The real dayquill program under Xvfb, started as a child in a program folder
// of its own: keys typed with xdotool drive it, and its main window's close
// box is pressed by the message a window manager sends for it.
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <string>

namespace {

// Sends WM_DELETE_WINDOW to the X window, as the close box of its frame does.
bool PressCloseBox(unsigned long window);

// The id of the visible window of process pid whose title matches the regular
// expression, waiting up to 30 seconds for it; 0 when none came.
unsigned long WaitForWindow(qint64 pid, const std::string& title) {
  QProcess search;
  search.start("timeout", {"30", "xdotool", "search", "--sync", "--onlyvisible", "--pid", QString::number(pid),
                           "--name", QString::fromStdString(title)});
  if (!search.waitForFinished(40000) || search.exitCode() != 0) return 0;
  return search.readAllStandardOutput().split('\n').front().trimmed().toULong();
}

// Keys typed into the window, which is given the focus first.
void TypeKeys(unsigned long window, const QStringList& keys) {
  const QStringList args{"windowfocus", "--sync", QString::number(window), "key", "--delay", "100"};
  EXPECT_EQ(QProcess::execute("xdotool", args + keys), 0) << "xdotool could not type";
}

class ProgramProcessTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under xvfb-run with QT_QPA_PLATFORM=xcb";
  }
  void TearDown() override {
    End();
    TempFolderTest::TearDown();
  }

  // A copy of the program started in folder, so that the program folder and
  // its calendars are the test's.
  void StartIn(const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::string(QUILL_BIN_DIR) + "/dayquill", folder + "/dayquill");
    std::filesystem::copy_file(std::string(QUILL_SOURCE_DIR) + "/resources/English.lang", folder + "/English.lang");
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QString::fromUtf8(folder + "/dayquill"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
  }
  void End() {
    if (program.state() == QProcess::NotRunning) return;
    program.kill();
    program.waitForFinished(10000);
  }

  QProcess program;
};

// Also from a program folder named in the user's language, which start-up
// makes the working folder.
TEST_F(ProgramProcessTest, TheCloseBoxEndsTheProgramWhileTheConfigurationWindowIsOpen) {
  for (const std::string& name : {std::string("quillmont"), std::string("Programme \xC3\xBC" "ber")}) {
    SCOPED_TRACE(name);
    StartIn(Path(name));
    const unsigned long main = WaitForWindow(program.processId(), "^Norvell Software - Quillmont$");
    ASSERT_NE(main, 0u) << "the main window did not come up";

    // The focus starts on About; Configure is next.
    TypeKeys(main, {"Tab", "space"});
    ASSERT_NE(WaitForWindow(program.processId(), "^Configuration settings for default calendar calendar\\.$"), 0u)
        << "the configuration window did not open";

    ASSERT_TRUE(PressCloseBox(main));
    EXPECT_TRUE(program.waitForFinished(20000)) << "the program still runs";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(Path(name + "/calendars/default calendar.cfg")));
    End();
  }
}

}  // namespace

// Last: the macros of Xlib would reach the headers above.
#include <X11/Xlib.h>

namespace {

bool PressCloseBox(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  XCloseDisplay(display);
  return sent;
}

}  // namespace
