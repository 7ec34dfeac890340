// The bytes of the window list form: key order, escaping, raw UTF-8, no line
// feed at the end; and a document the writer refuses.

#include <algorithm>
#include <limits>
#include <string>

#include "platform/json.h"
#include "roster/send.h"
#include "roster_fixture.h"

namespace roster_test {
namespace {

namespace json = platform::json;

TEST_F(RosterTest, PrintsTheListFormByteForByte) {
  openWindowsTitled({"产品群", "Q3/复盘", "产品群 "});

  EXPECT_EQ(
      runRoster(),
      R"({"chats":[{"ambiguous":false,"kind":"unknown","name":"Q3\/复盘","source":"window"},)"
      R"({"ambiguous":true,"kind":"unknown","name":"产品群","source":"window"}],)"
      R"("complete":false,)" +
          kNoticeMember + R"(,"scope":"open-windows"})");
}

struct EscapeCase {
  const char* label;
  const char* title;
  const char* printedName;  // between the quotation marks
};

void PrintTo(const EscapeCase& test, std::ostream* out) { *out << test.label; }

class EscapedName : public RosterTest,
                    public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapedName, IsPrintedWithReverseSolidus) {
  openWindowsTitled({GetParam().title});
  EXPECT_EQ(
      runRoster(),
      std::string(R"({"chats":[{"ambiguous":false,"kind":"unknown","name":")") +
          GetParam().printedName +
          R"(","source":"window"}],"complete":false,)" + kNoticeMember +
          R"(,"scope":"open-windows"})");
}

INSTANTIATE_TEST_SUITE_P(
    Roster, EscapedName,
    ::testing::Values(EscapeCase{"quotation marks", R"(说"好")", R"(说\"好\")"},
                      EscapeCase{"reverse solidus", R"(C:\群)", R"(C:\\群)"},
                      EscapeCase{"solidus", "a/b//c", R"(a\/b\/\/c)"}),
    ByLabel{});

TEST_F(RosterTest, EscapesControlCharactersInsideATitle) {
  const std::string title = "周\t报\x01\x1F\n结束";
  openWindowsTitled({title});

  const std::string printed = runRoster();

  EXPECT_TRUE(std::ranges::none_of(
      printed, [](unsigned char byte) { return byte < 0x20; }));
  EXPECT_EQ(listedChats(), (std::vector<Listed>{{title, false}}));
}

TEST(Send, SortsTheKeysOfEveryObject) {
  const json::Value document = json::Object{
      {"scope", "x"},
      {"chats", json::Array{json::Object{{"name", "n"}, {"kind", "k"}}}},
      {"complete", false}};

  const roster::Output output = roster::send(document);

  EXPECT_EQ(
      output.standardOutput,
      R"({"chats":[{"kind":"k","name":"n"}],"complete":false,"scope":"x"})");
  EXPECT_EQ(output.exitStatus, 0);
}

TEST(Send, WritesNothingForADocumentTheWriterRefuses) {
  for (const json::Value& refused :
       {json::Value(
            json::Object{{"n", std::numeric_limits<double>::quiet_NaN()}}),
        json::Value(json::Object{{"name", std::string("\xFF")}})}) {
    const roster::Output output = roster::send(refused);
    EXPECT_EQ(output.standardOutput, "");
    EXPECT_EQ(output.exitStatus, 0);
  }
}

}  // namespace
}  // namespace roster_test
