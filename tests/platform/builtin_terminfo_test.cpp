/*
 * Hands the built-in terminal entry to the curses library through TERMINFO and checks the
 * capabilities it reads back. No real terminal is needed.
 */
#include "terminal/builtin_terminfo.h"

// Must come before curses.h, which looks at it while being included.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <term.h>
#include <unistd.h>

#include <string>

namespace {

// The library reads the entry from TERMINFO as the face hands it over.
TEST(BuiltinTerminfo, LibraryReadsTheEntryWithItsCapabilities) {
  ::setenv("TERMINFO", BuiltinTerminfoValue().c_str(), 1);
  int fd = ::open("/dev/null", O_WRONLY);
  // Given a place for the error, setupterm returns a failure instead of ending the program.
  int err = 0;
  int rc = setupterm(const_cast<char*>(kBuiltinTerminalName), fd, &err);
  ::unsetenv("TERMINFO");
  ASSERT_EQ(rc, OK) << "setupterm error " << err;
  // %i counts from one, so row 0, column 0 is sent as 1;1.
  EXPECT_STREQ(tigetstr(const_cast<char*>("cup")), "\x1b[%i%p1%d;%p2%dH");
  EXPECT_STREQ(tigetstr(const_cast<char*>("clear")), "\x1b[H\x1b[2J");
  EXPECT_STREQ(tigetstr(const_cast<char*>("setaf")), "\x1b[3%p1%dm");
  EXPECT_EQ(tigetnum(const_cast<char*>("colors")), 8);
  EXPECT_EQ(tigetnum(const_cast<char*>("pairs")), 64);
  EXPECT_EQ(tigetnum(const_cast<char*>("cols")), 80);
  EXPECT_EQ(tigetflag(const_cast<char*>("am")), 1);
  // A null answer means the entry lacks the capability.
  EXPECT_EQ(tigetstr(const_cast<char*>("smcup")), nullptr) << "no alternate screen";
  EXPECT_EQ(tigetstr(const_cast<char*>("smkx")), nullptr) << "keys never depend on a keypad mode";
  del_curterm(cur_term);
  ::close(fd);
}

}  // namespace
