#include "console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

struct utf16_reading {
  std::u16string units;
  std::size_t bytes_taken;
};

utf16_reading utf16_of(std::string_view bytes) {
  std::u16string units(bytes.size(), u'\0');
  const utf16_written written = utf16_of_utf8(bytes, units.data());
  units.resize(written.units);
  return {units, written.bytes_taken};
}

TEST(ConsoleText, TypedTextArrivesAsItsUtf8) {
  const struct {
    std::u16string typed;
    std::string utf8;
  } cases[] = {
      {u"", ""},
      {u"abc\r\n", "abc\r\n"},
      {u"caf\u00e9 \u4e2d\u6587", "caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87"},
      {u"\U0001F600!", "\xf0\x9f\x98\x80!"},
      {u"\u007f\u0080\u07ff\u0800\uffff", "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf"},
      {u"\U00010000\U0010FFFF", "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"},
      // Halves of a pair on their own, or the wrong way round.
      {u"a\xd83d", "a\xef\xbf\xbd"},
      {u"\xde00z", "\xef\xbf\xbdz"},
      {u"\xde00\xd83d", "\xef\xbf\xbd\xef\xbf\xbd"},
      {u"\xd83d\xd83d\xde00", "\xef\xbf\xbd\xf0\x9f\x98\x80"},
      // The bounds of each half's range, and the codes on either side.
      {u"\xd7ff\xdc00\xdfff\xe000", "\xed\x9f\xbf\xef\xbf\xbd\xef\xbf\xbd\xee\x80\x80"},
      {u"\xdbff\xdfff\xd800\xdc00", "\xf4\x8f\xbf\xbf\xf0\x90\x80\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_text_of_utf16(c.typed), c.utf8) << testing::PrintToString(c.utf8);
  }
}

TEST(ConsoleText, ShownTextIsItsUtf16AndWhatIsNotUtf8IsReplaced) {
  const std::u16string fffd = u"\ufffd";
  const struct {
    std::string bytes;
    std::u16string shown;
  } cases[] = {
      {"caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87\r\n", u"caf\u00e9 \u4e2d\u6587\r\n"},
      {"\xf0\x9f\x98\x80", u"\U0001F600"},
      {std::string("\0\x7f", 2), std::u16string(u"\0\x7f", 2)},
      // Bytes that start nothing, each on its own.
      {"\x80\xbf", fffd + fffd},
      {"\xc0\x80", fffd + fffd},
      {"\xf5\xff", fffd + fffd},
      // Overlong forms, surrogates and codes past U+10FFFF break off at
      // their second byte.
      {"\xe0\x80\x80", fffd + fffd + fffd},
      {"\xed\xa0\x80", fffd + fffd + fffd},
      {"\xf0\x80\x80\x80", fffd + fffd + fffd + fffd},
      {"\xf4\x90\x80\x80", fffd + fffd + fffd + fffd},
      // A sequence broken off is one U+FFFD, and what broke it is read anew.
      {"\xe4\xb8"
       "A",
       fffd + u"A"},
      {"\xf0\x9f\x98"
       "\xe4\xb8\xad",
       fffd + u"\u4e2d"},
      {"\xc3\xc3\xa9", fffd + u"\u00e9"},
      {"\xe0\xa0\x80\xed\x9f\xbf", u"\u0800\ud7ff"},
  };
  for (const auto& c : cases) {
    const utf16_reading reading = utf16_of(c.bytes);
    EXPECT_EQ(reading.units, c.shown) << testing::PrintToString(c.bytes);
    EXPECT_EQ(reading.bytes_taken, c.bytes.size()) << testing::PrintToString(c.bytes);
  }
}

// Each row of Unicode's table of well-formed byte sequences, at the lowest
// and the highest sequence it holds, and a byte just past each bound of its
// lead and of each byte after it.
TEST(ConsoleText, ShownTextKeepsToEveryBoundOfTheWellFormedRows) {
  const std::u16string fffd = u"\ufffd";
  const struct {
    std::string bytes;
    std::u16string shown;
  } cases[] = {
      {std::string("\0\0", 2), std::u16string(2, u'\0')},
      {"\x7f\x80", u"\x7f" + fffd},
      // C2..DF, then 80..BF.
      {"\xc1\x80", fffd + fffd},
      {"\xc2\x80\x80", u"\u0080" + fffd},
      {"\xc2\xa0", u"\u00a0"},
      {"\xc2\xbf", u"\u00bf"},
      {"\xc2\x7f", fffd + u"\x7f"},
      {"\xc2\xc0", fffd + fffd},
      {"\xdf\xbf", u"\u07ff"},
      // E0, then A0..BF, 80..BF.
      {"\xe0\xa0\x80", u"\u0800"},
      {"\xe0\xbf\xbf", u"\u0fff"},
      {"\xe0\x9f\x80", fffd + fffd + fffd},
      {"\xe0\xc0", fffd + fffd},
      // E1..EC, then 80..BF twice.
      {"\xe1\x80\x80", u"\u1000"},
      {"\xec\xbf\xbf", u"\ucfff"},
      {"\xe1\x7f", fffd + u"\x7f"},
      {"\xec\xc0", fffd + fffd},
      {"\xe1\x80\x7f", fffd + u"\x7f"},
      {"\xe1\x80\xc0", fffd + fffd},
      // ED, then 80..9F, 80..BF.
      {"\xed\x80\x80", u"\ud000"},
      {"\xed\x9f\xbf", u"\ud7ff"},
      {"\xed\x7f", fffd + u"\x7f"},
      {"\xed\xa0\x80", fffd + fffd + fffd},
      // EE..EF, then 80..BF twice.
      {"\xee\x80\x80", u"\ue000"},
      {"\xef\xbf\xbf", u"\uffff"},
      {"\xef\x7f", fffd + u"\x7f"},
      {"\xef\xc0", fffd + fffd},
      {"\xef\xbf\x7f", fffd + u"\x7f"},
      {"\xef\xbf\xc0", fffd + fffd},
      // F0, then 90..BF, 80..BF twice.
      {"\xf0\x90\x80\x80", u"\U00010000"},
      {"\xf0\xbf\xbf\xbf", u"\U0003ffff"},
      {"\xf0\x8f", fffd + fffd},
      {"\xf0\xc0", fffd + fffd},
      // F1..F3, then 80..BF three times.
      {"\xf1\x80\x80\x80", u"\U00040000"},
      {"\xf3\xbf\xbf\xbf", u"\U000fffff"},
      {"\xf1\x7f", fffd + u"\x7f"},
      {"\xf3\xc0", fffd + fffd},
      {"\xf1\x80\x80\x7f", fffd + u"\x7f"},
      {"\xf3\xbf\xbf\xc0", fffd + fffd},
      // F4, then 80..8F, 80..BF twice.
      {"\xf4\x80\x80\x80", u"\U00100000"},
      {"\xf4\x8f\xbf\xbf", u"\U0010ffff"},
      {"\xf4\x7f", fffd + u"\x7f"},
      {"\xf4\x90", fffd + fffd},
      {"\xf5\x80", fffd + fffd},
  };
  for (const auto& c : cases) {
    const utf16_reading reading = utf16_of(c.bytes);
    EXPECT_EQ(reading.units, c.shown) << testing::PrintToString(c.bytes);
    EXPECT_EQ(reading.bytes_taken, c.bytes.size()) << testing::PrintToString(c.bytes);
  }
}

// A write may end anywhere: what it cuts short waits for the next, and the
// two show what the whole would have.
TEST(ConsoleText, ACharacterCutByTheEndWaitsForTheRest) {
  const std::string text =
      "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\xe4\xb8\xc3\xa9\xf0\x9f\x98z\xed\xa0\x80\xf4\x8f\xbf"
      "\xbf";
  const std::u16string whole = utf16_of(text).units;
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    const utf16_reading first = utf16_of(text.substr(0, cut));
    EXPECT_LE(cut - first.bytes_taken, 3u) << cut;
    const utf16_reading rest = utf16_of(text.substr(first.bytes_taken));
    EXPECT_EQ(first.units + rest.units, whole) << cut;
  }
  // Only a sequence that could still be whole is left.
  for (const std::string cut_short : {"\xc3", "\xe4\xb8", "\xf0\x9f\x98", "\xf4\x8f"}) {
    EXPECT_EQ(utf16_of(cut_short).bytes_taken, 0u) << testing::PrintToString(cut_short);
  }
  for (const std::string broken : {"\xc0", "\xe0\x80", "\xf4\x90", "\xff"}) {
    EXPECT_EQ(utf16_of(broken).bytes_taken, broken.size()) << testing::PrintToString(broken);
  }
}

// An argument or a file name is converted whole: nothing follows a
// sequence that its end cuts short, which is then one U+FFFD.
TEST(ConsoleText, AWholeTextEndsWithWhatItsEndCutShort) {
  const std::u16string fffd = u"\ufffd";
  const struct {
    std::string bytes;
    std::u16string units;
  } cases[] = {
      {"", u""},
      {"caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87.txt", u"caf\u00e9 \u4e2d\u6587.txt"},
      {"a\xf0\x9f\x98", u"a" + fffd},
      {"\xe4\xb8", fffd},
      {"\xc3", fffd},
      {"\xff\xc3", fffd + fffd},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16_text_of_utf8(c.bytes), c.units) << testing::PrintToString(c.bytes);
  }
}

// A Windows console hands over a line at a time; one of nothing but Ctrl-Z
// ends the input, and any other is data.
TEST(ConsoleText, OnlyALineOfCtrlZEndsConsoleInput) {
  const struct {
    std::string_view line;
    bool ends;
  } cases[] = {
      {"\x1a\r\n", true},
      {"\x1a\n", true},
      {"\x1a", true},
      {"a\x1a\r\n", false},
      {"\x1a"
       "a\r\n",
       false},
      {"\x1a\x1a\r\n", false},
      {"\x1a \r\n", false},
      {"\r\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ends_console_input(c.line), c.ends) << testing::PrintToString(c.line);
  }
}

}  // namespace
