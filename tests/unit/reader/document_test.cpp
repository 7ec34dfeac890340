// The printed document: escaping, one line, and writer failures.

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "reader_fixture.h"

namespace reader::test {
namespace {

TEST_F(ReaderTest, AwkwardTextStaysOneLineOfValidJson) {
  const std::vector<std::string> texts = {"他说\"好\"",
                                          "C:\\路径",
                                          "a/b https://example.org/x",
                                          "行一\n行二\r\t",
                                          std::string("nul\0x\x1f", 6),
                                          "\xe4\xbd",
                                          "表情 😀 \u2028"};
  desktop.windows = {chatWindow(4294967295u, "项目群")};
  std::vector<platform::Observation> observations;
  for (const std::string& text : texts) {
    observations.push_back(line(text, platform::Rect{0, 0, 1, 1}));
  }
  desktop.recognitions.push_back(answer(observations));

  const RunResult result = run({" 项目 群\t"});
  ASSERT_EQ(result.exitStatus, 0);
  const std::string& output = result.standardOutput;
  EXPECT_EQ(output.find('\n'), output.size() - 1);
  const auto document = nlohmann::json::parse(output);
  EXPECT_EQ(document["group"], " 项目 群\t");
  EXPECT_EQ(document["window"].get<std::uint64_t>(), 4294967295u);
  ASSERT_EQ(document["lines"].size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(document["lines"][i]["text"], i == 5 ? "\uFFFD" : texts[i]);
  }
}

TEST_F(ReaderTest, WriterRefusalIsAFailureWithNothingOnStandardOutput) {
  desktop.windows = {chatWindow(7, "项目群")};
  desktop.recognitions.push_back(
      answer({line("?", platform::Rect{0, 0, 1, 1},
                   std::numeric_limits<float>::quiet_NaN())}));
  const RunResult result = run({"项目群"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_EQ(result.standardOutput, "");
  ASSERT_FALSE(result.standardError.empty());
  EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1);
}

}  // namespace
}  // namespace reader::test
