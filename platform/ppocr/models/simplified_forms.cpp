#include "platform/ppocr/models/simplified_forms.h"

#include <unicode/unistr.h>

#include <array>
#include <string>

namespace ppocr {
namespace {

// Written by the build (ppocr-simplified-forms) from ICU's data.
constexpr std::array kForms = std::to_array<SimplifiedForm>({
#include "simplified_forms_table.inc"
});

std::string utf8Of(char32_t character) {
  std::string out;
  icu::UnicodeString(UChar32(character)).toUTF8String(out);
  return out;
}

}  // namespace

std::span<const SimplifiedForm> simplifiedForms() { return kForms; }

std::vector<std::size_t> simplifiedClasses(const CharacterList& characters) {
  std::vector<std::size_t> classes(characters.classCount(), 0);
  for (const SimplifiedForm& form : kForms) {
    const std::size_t traditional =
        characters.classOf(utf8Of(form.traditional));
    const std::size_t simplified = characters.classOf(utf8Of(form.simplified));
    if (traditional != 0 && simplified != 0) {
      classes[traditional] = simplified;
    }
  }
  return classes;
}

std::size_t preferSimplified(const float* step, std::size_t best,
                             const std::vector<std::size_t>& simplified) {
  const std::size_t form = best < simplified.size() ? simplified[best] : 0;
  return form != 0 && step[form] >= kSimplifiedShare * step[best] ? form : best;
}

}  // namespace ppocr
