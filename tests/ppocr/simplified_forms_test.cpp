// The reader's preference for Simplified characters: which characters it
// takes for Traditional ones, and when the model's probabilities let it
// read their Simplified forms instead.

#include "platform/ppocr/models/simplified_forms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ppocr/runtime/install_layout.h"

namespace {

bool hasForm(char32_t traditional, char32_t simplified) {
  const auto forms = ppocr::simplifiedForms();
  return std::any_of(forms.begin(), forms.end(), [&](const auto& form) {
    return form.traditional == traditional && form.simplified == simplified;
  });
}

bool isTraditional(char32_t character) {
  const auto forms = ppocr::simplifiedForms();
  return std::any_of(forms.begin(), forms.end(), [&](const auto& form) {
    return form.traditional == character;
  });
}

TEST(SimplifiedFormsTest, TakesOnlyWhatSimplifiedChineseNeverWrites) {
  EXPECT_TRUE(hasForm(U'曉', U'晓'));
  EXPECT_TRUE(hasForm(U'會', U'会'));
  EXPECT_TRUE(hasForm(U'國', U'国'));
  // Both scripts write these: ICU would simplify them ("著" to "着", "乾" to
  // "干"), and a Simplified text that holds them must keep them.
  for (const char32_t both : {U'著', U'乾', U'后', U'发', U'晓', U'会'}) {
    EXPECT_FALSE(isTraditional(both))
        << "U+" << std::hex << std::uint32_t(both);
  }
}

TEST(SimplifiedFormsTest, ReadsTheSimplifiedFormWhereTheModelGivesItAShare) {
  const ppocr::CharacterList characters(ppocr::defaultModelDirectory() /
                                        "ppocr_keys_v1.txt");
  const std::vector<std::size_t> simplified =
      ppocr::simplifiedClasses(characters);
  const std::size_t traditional = characters.classOf("曉");
  const std::size_t form = characters.classOf("晓");
  const std::size_t other = characters.classOf("是");
  ASSERT_NE(traditional, 0u);
  ASSERT_NE(form, 0u);
  ASSERT_EQ(simplified.at(traditional), form);
  struct Case {
    const char* name;
    std::size_t best;
    float bestProbability;
    float formProbability;
    std::size_t read;
  };
  const std::vector<Case> cases = {
      {"a glyph read as the Traditional one it resembles", traditional, 0.9f,
       0.05f, form},
      {"just the share", traditional, 0.5f, 0.005f, form},
      {"a Traditional character drawn plainly", traditional, 0.95f, 0.001f,
       traditional},
      {"a Simplified character", form, 0.9f, 0.9f, form},
      {"a character both scripts write", other, 0.9f, 0.0f, other},
  };
  for (const Case& c : cases) {
    std::vector<float> step(characters.classCount(), 0.0f);
    step[c.best] = c.bestProbability;
    if (c.best == traditional) step[form] = c.formProbability;
    EXPECT_EQ(ppocr::preferSimplified(step.data(), c.best, simplified), c.read)
        << c.name;
  }
}

}  // namespace
