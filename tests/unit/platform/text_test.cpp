#include "platform/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform_error.h"
#include "platform/text_icu.h"

namespace platform::text {
namespace {

const std::string kFffd = "\uFFFD";

struct Utf8Case {
  std::string input;
  std::string repaired;
};

// One U+FFFD per maximal ill-formed subsequence.
TEST(TextUtf8, RepairsEachMaximalIllFormedSubsequence) {
  const std::vector<Utf8Case> cases = {
      {"abc", "abc"},
      {"群\u00e9\U0001F600", "群\u00e9\U0001F600"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"\xFF", kFffd},
      {"a\x80"
       "b",
       "a" + kFffd + "b"},
      {"\xE4\xBD", kFffd},  // truncated 3-byte sequence
      {"\xE4\xBD"
       "a",
       kFffd + "a"},
      {"\xF0\x9F\x98", kFffd},                  // truncated 4-byte sequence
      {"\xC0\xAF", kFffd + kFffd},              // overlong slash
      {"\xED\xA0\x80", kFffd + kFffd + kFffd},  // UTF-16 surrogate
      {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // above U+10FFFF
      {"\xE4\xBD\xE4\xBD\xA0", kFffd + "\u4f60"},
  };
  for (const auto& [input, repaired] : cases) {
    SCOPED_TRACE(testing::PrintToString(input));
    EXPECT_EQ(repairUtf8(input), repaired);
    EXPECT_EQ(isValidUtf8(input), input == repaired);
    EXPECT_TRUE(isValidUtf8(repairUtf8(input)));
  }
}

TEST(TextUtf8, AppendsEachCodePointOrUFffdForANonScalar) {
  const std::vector<std::pair<char32_t, std::string>> cases = {
      {U'a', "a"},           {U'\u00e9', "\u00e9"},
      {U'\uFF01', "\uFF01"}, {U'\U0001F600', "\U0001F600"},
      {0xD800, kFffd},       {0x110000, kFffd},
  };
  for (const auto& [codePoint, expected] : cases) {
    SCOPED_TRACE(static_cast<std::uint32_t>(codePoint));
    std::string text = "x";
    appendUtf8(text, codePoint);
    EXPECT_EQ(text, "x" + expected);
  }
}

struct RemoveCase {
  std::string input;
  std::string expected;
};

TEST(TextRemoveWhitespace, RemovesWhitespaceClustersWhole) {
  const std::vector<RemoveCase> cases = {
      {"工作 群", "工作群"},
      {" \u0301x", "x"},  // the mark goes with its
                          // space
      {"a\r\nb\tc\n", "abc"},
      {"群\u3000名", "群名"},      // ideographic space
      {"a\u00A0b", "ab"},          // no-break space
      {"a\u2028b\u0085c", "abc"},  // line separator, next line
      {"a\u200Bb", "a\u200Bb"},    // zero-width space is no whitespace
      {"e\u0301 ", "e\u0301"},
      {" \t ", ""},
      {"", ""},
      {"a \xFF", "a" + kFffd},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(input));
    EXPECT_EQ(removeWhitespace(input), expected);
  }
}

struct CompareCase {
  std::string a;
  std::string b;
  bool expected;
};

TEST(TextCanonicallyEqual, FoldsCanonicalEquivalenceOnly) {
  const std::vector<CompareCase> cases = {
      {"\u00e9", "e\u0301", true},
      {"\u212B", "\u00C5", true},              // singleton decomposition
      {"\u1E0B\u0323", "\u1E0D\u0307", true},  // marks reordered
      {"\uD55C", "\u1112\u1161\u11AB", true},  // Hangul syllable, jamo
      {"Group", "group", false},               // no case folding
      {"\uFF21", "A", false},                  // no width folding
      {"\u00e9", "e", false},                  // no diacritic folding
      {"\uFB01", "fi", false},                 // no compatibility folding
      {"a", "a\u200B", false},
      {"", "", true},
      {"\xFF", kFffd, true},
  };
  for (const auto& [a, b, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(a) + " vs " +
                 testing::PrintToString(b));
    EXPECT_EQ(canonicallyEqual(a, b), expected);
    EXPECT_EQ(canonicallyEqual(b, a), expected);
  }
}

struct ContainsCase {
  std::string text;
  std::string fragment;
  bool expected;
};

TEST(TextContainsCanonically, MatchesWholeClustersUnderCanonicalEquivalence) {
  const std::vector<ContainsCase> cases = {
      {"产品讨论群abc", "讨论群a", true},
      {"\u00e9t\u00e9", "e\u0301t", true},
      {"e\u0301t", "\u00e9", true},
      {"q\u0301", "q", false},  // would split a cluster
      {"xe\u0301", "e", false},
      {"e\u0301", "\u0301", false},
      {"a\u0301\u0323b", "a\u0323\u0301", true},  // reordered marks
      {"a\u0301\u0323b", "\u1EA1", false},        // a with dot below only
      {"\uAC01", "\uAC00", false},                // LV of an LVT syllable
      {"\uAC01", "\u1100\u1161\u11A8", true},
      {"\r\n", "\n", false},
      {"\U0001F44D\U0001F3FD", "\U0001F44D", false},  // emoji and its modifier
      {"Hello", "hello", false},
      {"ab", "ba", false},
      {"abc", "", true},
      {"", "", true},
      {"", "a", false},
      {"x\xFFy", kFffd + "y", true},
      // Found past occurrences that split a cluster.
      {"e\u0301e\u0301e", "e", true},
      {"e\u0301xe\u0301", "e", false},
      // Partial matches that overlap the real one.
      {"aaab", "aab", true},
      {"abababc", "ababc", true},
      {"abababa", "ababc", false},
  };
  for (const auto& [text, fragment, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(text) + " / " +
                 testing::PrintToString(fragment));
    EXPECT_EQ(containsCanonically(text, fragment), expected);
  }
}

// A periodic text and a fragment that almost occurs at every position: a
// search that restarts after each partial match does n * m steps here (it
// took seconds per title); the answer must not depend on how it searches.
TEST(TextContainsCanonically, LongPeriodicTextAndFragment) {
  const std::string text(262144, 'a');
  std::string almost(31999, 'a');
  almost += 'b';
  EXPECT_FALSE(containsCanonically(text, almost));
  EXPECT_TRUE(containsCanonically(text + "b", almost));
  std::string marked;
  for (int i = 0; i < 65536; ++i) marked += "a\u0301";
  // Every occurrence of "a" splits a cluster but the one at the end.
  EXPECT_FALSE(containsCanonically(marked, std::string(1, 'a')));
  EXPECT_TRUE(containsCanonically(marked + "a", std::string(1, 'a')));
}

struct TrimCase {
  std::string input;
  std::string expected;
};

TEST(TextTrim, RemovesWhitespaceAndNewlinesAtBothEndsOnly) {
  const std::vector<TrimCase> cases = {
      {"  产品群\n", "产品群"},
      {"\t\v\f\r\na b\r\n", "a b"},
      {"\u3000群\u3000名\u3000", "群\u3000名"},
      {"\u00A0x\u00A0y\u00A0", "x\u00A0y"},
      {"\u0085\u2028x\u2029\u2003", "x"},
      {"\u200Bx\u200B", "\u200Bx\u200B"},  // format character, not Z*
      {" \u0301x", "\u0301x"},             // code points, not clusters
      {" \t\n", ""},
      {"", ""},
      {"\xFF ", kFffd},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(input));
    EXPECT_EQ(trimWhitespaceAndNewlines(input), expected);
  }
}

struct CountCase {
  std::string text;
  std::size_t expected;
};

TEST(TextCountGraphemes, CountsUserPerceivedCharacters) {
  std::string eightyChinese;
  for (int i = 0; i < 80; ++i) eightyChinese += "群";
  const std::vector<CountCase> cases = {
      {eightyChinese, 80},
      {"abc", 3},
      {"e\u0301", 1},
      {"\r\n", 1},
      {"\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},  // ZWJ sequence
      {"\U0001F1E8\U0001F1F3\U0001F1FA\U0001F1F8", 2},    // two flags
      {"\u1100\u1161\u11A8", 1},
      {"", 0},
      {"\xFF\xFE", 2},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(countGraphemes(text), expected);
  }
}

struct NfcCase {
  std::string input;
  std::string expected;
};

TEST(TextToNfc, ComposesCanonicallyOnly) {
  const std::vector<NfcCase> cases = {
      {"e\u0301", "\u00e9"},
      {"\u212B", "\u00C5"},
      {"\u1E0B\u0323", "\u1E0D\u0307"},
      {"\u1112\u1161\u11AB", "\uD55C"},
      {"\uFB01\uFF21", "\uFB01\uFF21"},
      {"\xFF"
       "e\u0301",
       kFffd + "\u00e9"},
      {"", ""},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(input));
    EXPECT_EQ(toNfc(input), expected);
  }
}

// ICU running out of memory is the machine's failure, which the tools
// report as such, not missing Unicode data.
TEST(TextIcuFailures, TellsRunningOutOfMemoryFromMissingData) {
  EXPECT_NO_THROW(detail::check(U_ZERO_ERROR));
  EXPECT_THROW(detail::check(U_MEMORY_ALLOCATION_ERROR), std::bad_alloc);
  EXPECT_THROW(detail::check(U_MISSING_RESOURCE_ERROR), PlatformError);
  EXPECT_THROW(detail::check(U_FILE_ACCESS_ERROR), PlatformError);
}

}  // namespace
}  // namespace platform::text
