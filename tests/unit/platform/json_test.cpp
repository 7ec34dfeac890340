#include "platform/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/platform_error.h"

namespace platform::json {
namespace {

TEST(JsonWrite, ListDocumentsComeOutByteForByte) {
  EXPECT_EQ(
      write(Object{{"error", "请先打开并登录电脑微信。"}}, KeyOrder::Sorted),
      R"({"error":"请先打开并登录电脑微信。"})");

  const Object emptyList = {
      {"scope", "open-windows"},
      {"notice",
       "仅列出当前已打开的独立微信聊天窗口，不是全部群聊或通讯录。请核对会话名"
       "称；"
       "未显示的群请在微信中双击打开独立窗口，再重新获取。"},
      {"chats", Array{}},
      {"complete", false},
  };
  EXPECT_EQ(
      write(emptyList, KeyOrder::Sorted),
      R"({"chats":[],"complete":false,"notice":"仅列出当前已打开的独立微信聊天窗口，不是全部群聊或通讯录。请核对会话名称；未显示的群请在微信中双击打开独立窗口，再重新获取。","scope":"open-windows"})");
}

TEST(JsonWrite, SortsMembersOfEveryObjectByKeyBytes) {
  const Object entry = {{"source", "window"},
                        {"name", "a/b"},
                        {"kind", "unknown"},
                        {"ambiguous", true}};
  const Object document = {
      {"b", 1},       {"\u00e9", 2}, {"ab", 3},
      {"B", nullptr}, {"a", 4},      {"z", Array{entry, Object{}}},
  };
  EXPECT_EQ(
      write(document, KeyOrder::Sorted),
      R"({"B":null,"a":4,"ab":3,"b":1,"z":[{"ambiguous":true,"kind":"unknown","name":"a\/b","source":"window"},{}],"é":2})");
  EXPECT_EQ(
      write(document, KeyOrder::AsBuilt),
      R"({"b":1,"é":2,"ab":3,"B":null,"a":4,"z":[{"source":"window","name":"a\/b","kind":"unknown","ambiguous":true},{}]})");
}

struct EscapeCase {
  std::string text;
  std::string written;
};

TEST(JsonWrite, EscapesOnlyQuoteReverseSolidusSolidusAndControls) {
  const std::vector<EscapeCase> cases = {
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\dir", R"("C:\\dir")"},
      {"a/b", R"("a\/b")"},
      {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
      {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"\x7f\u2028群\U0001F600", "\"\x7f\u2028群\U0001F600\""},
      {"", R"("")"},
  };
  for (const auto& [text, written] : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(write(text, KeyOrder::Sorted), written);
    EXPECT_EQ(nlohmann::json::parse(written).get<std::string>(), text);
  }
}

TEST(JsonWrite, IntegersAreExact) {
  EXPECT_EQ(write(Array{std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(),
                        std::numeric_limits<std::uint64_t>::max(), 0, -1,
                        std::uint32_t{4000000000}},
                  KeyOrder::AsBuilt),
            "[-9223372036854775808,9223372036854775807,18446744073709551615,0,"
            "-1,4000000000]");
}

TEST(JsonWrite, DoublesAreShortestAndReadBackExactly) {
  struct DoubleCase {
    double value;
    std::string written;
  };
  const std::vector<DoubleCase> fixedForms = {
      {0.5, "0.5"},    {0.29 * 800, "231.99999999999997"},
      {100.0, "100"},  {-2.25, "-2.25"},
      {1e-7, "1e-07"}, {1e20, "1e+20"},
      {0.0, "0"},
  };
  for (const auto& [value, written] : fixedForms) {
    EXPECT_EQ(write(value, KeyOrder::Sorted), written);
  }

  const std::vector<double> values = {0.1,
                                      1.0 / 3,
                                      0.9138,
                                      2.0 / 357,
                                      9007199254740993.0,
                                      1.2345678901234567e300,
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::lowest(),
                                      std::numeric_limits<double>::min(),
                                      std::numeric_limits<double>::denorm_min(),
                                      -0.0,
                                      123456789012345680000.0};
  for (const double value : values) {
    const std::string written = write(value, KeyOrder::Sorted);
    SCOPED_TRACE(written);
    const double readBack = nlohmann::json::parse(written).get<double>();
    EXPECT_EQ(readBack, value);
  }
}

TEST(JsonWrite, RefusesDocumentsWithoutJsonForm) {
  const std::vector<Value> refused = {
      Array{1, std::nan("")},
      Object{{"x", std::numeric_limits<double>::infinity()}},
      -std::numeric_limits<double>::infinity(),
      Object{{"name", Array{"ok", "bad \xFF"}}},
      Object{{"\xE4\xBD", 1}},  // a truncated key
  };
  for (const Value& document : refused) {
    for (const KeyOrder order : {KeyOrder::Sorted, KeyOrder::AsBuilt}) {
      try {
        (void)write(document, order);
        ADD_FAILURE() << "written without error";
      } catch (const PlatformError& error) {
        EXPECT_FALSE(error.description().empty());
      }
    }
  }
}

}  // namespace
}  // namespace platform::json
