#include "platform/ppocr/rules/lookalike_letters.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "tests/ppocr/rules/rule_fixture.h"

namespace {

using rule_fixture::PlacedCharacter;
using rule_fixture::settle;
using rule_fixture::textOf;

TEST(LookalikeLettersTest, TellsLookalikeLettersApartByTheirNeighbours) {
  // '_' marks a word space the model all but read before the next
  // character (it gave it 0.05), which the joined text puts back.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"F1ight", "Flight"},
      {"CIient", "Client"},
      {"UI_report", "UIreport"},
      {"x ll y", "x 11 y"},
      {"x II y", "x II y"},
      {"vl.l1.73", "v1.11.73"},
      {"APl", "API"},
      {"Cl", "CI"},
      {"CA183l", "CA1831"},
      {"heIlo", "hello"},
      {"v1.2", "v1.2"},
      {"1l", "11"},
      {"i0S", "iOS"},
      {"b0ok", "book"},
      {"2O24", "2024"},
      {"2o", "20"},
      {"Go2", "Go2"},
      {"I", "I"},
      {"VI.23", "V1.23"},
      {"vl,5", "v1,5"},
      {"3.l", "3.1"},
      {
          "AI.",
          "AI.",
      },
      {"VO.6", "V0.6"},
      {"vo.29", "v0.29"},
      {"44,or", "44,or"},
      {"Go.", "Go."},
  };
  for (const auto& [read, expected] : cases) {
    std::vector<PlacedCharacter> characters;
    float spaceBefore = 0;
    for (char c : read) {
      if (c == '_') {
        spaceBefore = 0.05f;
        continue;
      }
      characters.push_back({std::string(1, c), 0, spaceBefore});
      spaceBefore = 0;
    }
    characters =
        settle(ppocr::settleLookalikeLetters, characters, cv::Mat()).characters;
    EXPECT_EQ(textOf(characters), expected) << read;
  }
}

TEST(LookalikeLettersTest, SettlesStrokesTheModelCouldNotTellByTheWord) {
  // '?' marks a stroke the model gave another stroke 0.3 of the
  // probability on (AR PL UMing's "l" and "1" without hinting); the others
  // it read surely.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"tel?1 me", "tell me"}, {"?1ike", "like"},  {"se?1?1.", "sell."},
      {"wil?1", "will"},       {"?I", "I"},        {"user1", "user1"},
      {"1pm", "1pm"},          {"win11", "win11"}, {"x ?1 y", "x 1 y"},
      {"5?l", "51"},           {"ca?11", "ca11"},  {"v?1.8", "v1.8"},
      {"5.?1x", "5.1x"},
  };
  for (const auto& [read, expected] : cases) {
    std::vector<PlacedCharacter> characters;
    bool doubtful = false;
    for (char c : read) {
      if (c == '?') {
        doubtful = true;
        continue;
      }
      characters.push_back({std::string(1, c), 0, 0, doubtful ? 0.3f : 0.0f});
      doubtful = false;
    }
    characters =
        settle(ppocr::settleLookalikeLetters, characters, cv::Mat()).characters;
    EXPECT_EQ(textOf(characters), expected) << read;
  }
}

}  // namespace
