// From window titles to listed names: cleaning, the length limit, the
// excluded titles, canonical equivalence, the tally and the order.

#include <string>
#include <vector>

#include "roster_fixture.h"

namespace roster_test {
namespace {

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

struct TitlesCase {
  const char* label;
  std::vector<std::string> titles;  // in window order
  std::vector<Listed> listed;       // in the printed order
};

void PrintTo(const TitlesCase& test, std::ostream* out) { *out << test.label; }

class Titles : public RosterTest,
               public ::testing::WithParamInterface<TitlesCase> {};

TEST_P(Titles, AreListedAs) {
  openWindowsTitled(GetParam().titles);
  EXPECT_EQ(listedChats(), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Cleaning, Titles,
    ::testing::Values(
        TitlesCase{"padding and a line break make no new title",
                   {"产品群", "  产品群\n"},
                   {{"产品群", true}}},
        TitlesCase{"tab, CR LF, U+2028 and U+0085 trimmed",
                   {"\t周报\r\n", "\u2028周报\u0085", "周报"},
                   {{"周报", true}}},
        TitlesCase{"U+3000 and U+00A0 trimmed at the ends, kept inside",
                   {"\u3000项目\u3000组\u00A0", "\u00A0设计\u00A0评审\u3000"},
                   {{"设计\u00A0评审", false}, {"项目\u3000组", false}}},
        TitlesCase{"empty and white space only skipped",
                   {"", "   ", "\u3000\u00A0\n\t"},
                   {}},
        TitlesCase{"80 Chinese characters (240 bytes) listed, 81 not",
                   {repeated("群", 80), repeated("聊", 81)},
                   {{repeated("群", 80), false}}},
        TitlesCase{"length in user-perceived characters, not code points",
                   {repeated("e\u0301", 80), repeated("o\u0308", 81)},
                   {{repeated("e\u0301", 80), false}}},
        TitlesCase{"length counted after trimming",
                   {"  " + repeated("群", 80) + "\u3000\n"},
                   {{repeated("群", 80), false}}}),
    ByLabel{});

INSTANTIATE_TEST_SUITE_P(
    Exclusion, Titles,
    ::testing::Values(
        TitlesCase{"the nine excluded titles, one padded",
                   {"微信", "WeChat", "Weixin", "登录", "登录微信", "通讯录",
                    "设置", "Settings", " Contacts\n"},
                   {}},
        TitlesCase{
            "only whole titles are excluded, with letter case",
            {"Settings 群", "微信群", "wechat", "设置 "},
            {{"Settings 群", false}, {"wechat", false}, {"微信群", false}}}),
    ByLabel{});

INSTANTIATE_TEST_SUITE_P(
    CanonicalEquivalence, Titles,
    ::testing::Values(TitlesCase{"decomposed first: printed decomposed",
                                 {"Cafe\u0301 群", "Caf\u00E9 群"},
                                 {{"Cafe\u0301 群", true}}},
                      TitlesCase{"composed first: printed composed",
                                 {" Caf\u00E9 群", "Cafe\u0301 群 "},
                                 {{"Caf\u00E9 群", true}}},
                      TitlesCase{"compatibility forms stay apart",
                                 {"ﬁ群", "fi群"},
                                 {{"fi群", false}, {"ﬁ群", false}}}),
    ByLabel{});

INSTANTIATE_TEST_SUITE_P(
    Order, Titles,
    ::testing::Values(
        TitlesCase{"a prefix before its extensions",
                   {"b", "ab", "a"},
                   {{"a", false}, {"ab", false}, {"b", false}}},
        TitlesCase{"ASCII capitals before lower case",
                   {"b", "a", "B", "A"},
                   {{"A", false}, {"B", false}, {"a", false}, {"b", false}}},
        TitlesCase{"Chinese by code point, not by pronunciation",
                   {"阿里群", "中文群", "一群"},
                   {{"一群", false}, {"中文群", false}, {"阿里群", false}}},
        // Decomposed, "e" + U+0301 would sort before "ez"; composed, U+00E9
        // sorts after every ASCII letter.
        TitlesCase{"by the composed form",
                   {"e\u0301x", "f", "ez"},
                   {{"ez", false}, {"f", false}, {"e\u0301x", false}}},
        // Code points, not UTF-16 units: as a surrogate pair (D800 DC00)
        // U+10000 would come before U+FF01.
        TitlesCase{
            "beyond the Basic Multilingual Plane last",
            {"\U00010000", "\uFF01", "\u00E9"},
            {{"\u00E9", false}, {"\uFF01", false}, {"\U00010000", false}}}),
    ByLabel{});

// X11 titles can hold any bytes. Each ill-formed sequence is read as U+FFFD
// so that the name still prints as valid JSON (listedChats parses it).
INSTANTIATE_TEST_SUITE_P(
    InvalidUtf8, Titles,
    ::testing::Values(TitlesCase{"stray and truncated sequences",
                                 {"\xFF群", "ab\xC3", "\xC0\xAF"},
                                 {{"ab\uFFFD", false},
                                  {"\uFFFD群", false},
                                  {"\uFFFD\uFFFD", false}}},
                      TitlesCase{"repaired titles merge with their valid twins",
                                 {"\xFE群 ", "\uFFFD群"},
                                 {{"\uFFFD群", true}}}),
    ByLabel{});

}  // namespace
}  // namespace roster_test
