/*
 * Feeds ByteKeys through a pipe and checks how bytes become keys. A 0 starts a two-byte key and is
 * held back until its second code arrives or input ends.
 */
#include "terminal/byte_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

// Standard input as a pipe the test writes into piece by piece.
struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
  void Write(const std::string& bytes) { ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }
  void Close() {
    ::close(fds[1]);
    // Keeps the destructor from closing the same descriptor twice.
    fds[1] = -1;
  }
};

TEST(ByteKeys, ExtendedKeySplitAcrossReadsStaysOneKey) {
  Pipe in;
  ByteKeys keys(in.fds[0]);
  // The length is given because the text would otherwise end at the 0.
  in.Write(std::string("A\0", 2));
  ASSERT_TRUE(keys.KeyWaiting());
  EXPECT_EQ(keys.ReadKeyByte(), 'A');
  EXPECT_FALSE(keys.KeyWaiting()) << "a 0 without its second code is no key yet";
  in.Write(";B");
  ASSERT_TRUE(keys.KeyWaiting());
  EXPECT_EQ(keys.ReadKeyByte(), 0);
  ASSERT_TRUE(keys.KeyWaiting());
  EXPECT_EQ(keys.ReadKeyByte(), ';') << "the second code, read with its 0";
  EXPECT_EQ(keys.ReadKeyByte(), 'B');
}

TEST(ByteKeys, LineFeedIsEnterButNotAsASecondCode) {
  Pipe in;
  ByteKeys keys(in.fds[0]);
  // Bytes 10, 0, 10 must read as 13, 0, 10: the last belongs to the extended key and is not turned
  // into Enter.
  in.Write(std::string("\n\0\n", 3));
  in.Close();
  EXPECT_EQ(keys.ReadKeyByte(), 13);
  EXPECT_EQ(keys.ReadKeyByte(), 0);
  EXPECT_EQ(keys.ReadKeyByte(), 10);
  EXPECT_EQ(keys.LinesRead(), 2u);
  EXPECT_FALSE(keys.WaitForKey()) << "input has ended";
}

TEST(ByteKeys, LoneZeroAtTheEndOfInputIsAKey) {
  Pipe in;
  ByteKeys keys(in.fds[0]);
  in.Write(std::string("\0", 1));
  in.Close();
  // Waiting may return before the lone 0 counts as a key, so this repeats until it does or input
  // ends.
  while (keys.WaitForKey() && !keys.KeyWaiting()) {
  }
  ASSERT_TRUE(keys.KeyWaiting());
  EXPECT_EQ(keys.ReadKeyByte(), 0);
  EXPECT_FALSE(keys.KeyWaiting());
  EXPECT_FALSE(keys.WaitForKey());
}

}  // namespace
