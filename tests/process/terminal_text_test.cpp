#include "process/terminal_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace yule {
namespace {

TEST(TerminalTextTest, ControlBytesAndBrokenUtf8BecomeHexAndTextStays) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain name.gif", "plain name.gif"},
      {"", ""},
      // A title set and a screen clear.
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
      {"a\x1b[2Jb", "a\\x1b[2Jb"},
      {std::string("nul\0tab\tnl\n", 11), "nul\\x00tab\\x09nl\\x0a"},
      {"del\x7f", "del\\x7f"},
      {"back\\slash", "back\\\\slash"},
      // UTF-8 stays: two, three and four bytes.
      {"gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8e\x84",
       "gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x8e\x84"},
      // C1 controls, as UTF-8 (U+009B) and as lone bytes.
      {"\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},
      {"\x9b"
       "2J",
       "\\x9b2J"},
      {"\xc2\xa0", "\xc2\xa0"},  // U+00A0, the first after C1
      // Latin-1, cut sequences, overlong forms, surrogates, past U+10FFFF.
      {"caf\xe9", "caf\\xe9"},
      {"\xe2\x82", "\\xe2\\x82"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"\xf5\x80\x80\x80", "\\xf5\\x80\\x80\\x80"},
  };
  for (const auto& [text, escaped] : cases) {
    EXPECT_EQ(EscapeForTerminal(text), escaped) << escaped;
  }
}

TEST(TerminalTextTest, APrintedLineIsEscapedAfterTheProgramName) {
  std::ostringstream err;
  PrintLine(err, "prog", "warning: \x1b[2J is gone");
  EXPECT_EQ(err.str(), "prog: warning: \\x1b[2J is gone\n");
}

TEST(TerminalTextTest, AFailedWriteIsSaid) {
  std::ostringstream good;
  std::ostringstream err;
  EXPECT_TRUE(WriteAndFlush(good, "text\n", "prog", err));
  EXPECT_EQ(good.str(), "text\n");
  EXPECT_EQ(err.str(), "");
  std::ostringstream bad;
  bad.setstate(std::ios::badbit);
  EXPECT_FALSE(WriteAndFlush(bad, "text\n", "prog", err));
  EXPECT_TRUE(err.str().starts_with("prog: cannot write to standard output"))
      << err.str();
}

}  // namespace
}  // namespace yule
