// Every text helper on arbitrary bytes, checked against the properties that
// the tools rely on. The input is split in two: the text, and a fragment to
// look for in it.

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace text = platform::text;

namespace {

void require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// Byte offsets of the grapheme cluster boundaries of a valid UTF-8 text,
// found straight from ICU over the UTF-8 bytes.
std::vector<std::size_t> clusterBoundaries(const std::string& valid) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> breaks(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(),
                                                  status));
  UText* utext = utext_openUTF8(
      nullptr, valid.data(), static_cast<std::int64_t>(valid.size()), &status);
  require(U_SUCCESS(status), "ICU break iterator");
  breaks->setText(utext, status);
  std::vector<std::size_t> boundaries;
  for (std::int32_t at = breaks->first(); at != icu::BreakIterator::DONE;
       at = breaks->next()) {
    boundaries.push_back(static_cast<std::size_t>(at));
  }
  utext_close(utext);
  return boundaries;
}

// The meaning of containsCanonically spelled out: some run of whole
// clusters of the text is canonically equal to the fragment.
bool containsByDefinition(const std::string& text,
                          const std::string& fragment) {
  if (fragment.empty()) return true;
  const std::vector<std::size_t> boundaries = clusterBoundaries(text);
  for (std::size_t i = 0; i < boundaries.size(); ++i) {
    for (std::size_t j = i + 1; j < boundaries.size(); ++j) {
      const std::string_view run(text.data() + boundaries[i],
                                 boundaries[j] - boundaries[i]);
      if (text::canonicallyEqual(run, fragment)) return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first byte tells how many of the last bytes form the fragment; the
  // bytes between are the text.
  const std::string_view rest = input.substr(size == 0 ? 0 : 1);
  const std::size_t fragmentSize =
      size == 0 ? 0 : static_cast<std::uint8_t>(input[0]) % size;
  const std::size_t textSize =
      rest.size() - std::min(fragmentSize, rest.size());
  const std::string_view raw = rest.substr(0, textSize);
  const std::string_view rawFragment = rest.substr(textSize);

  const std::string repaired = text::repairUtf8(raw);
  require(text::isValidUtf8(repaired), "repair gives valid UTF-8");
  require(text::isValidUtf8(raw) == (repaired == raw),
          "valid input is exactly the input that repair leaves alone");

  const std::string compact = text::removeWhitespace(raw);
  require(text::isValidUtf8(compact), "removeWhitespace gives valid UTF-8");
  require(text::removeWhitespace(compact) == compact,
          "no whitespace cluster is left after removeWhitespace");

  const std::string trimmed = text::trimWhitespaceAndNewlines(raw);
  require(text::isValidUtf8(trimmed), "trim gives valid UTF-8");
  require(text::trimWhitespaceAndNewlines(trimmed) == trimmed,
          "trim is idempotent");
  require(repaired.find(trimmed) != std::string::npos,
          "trim keeps a contiguous part of the text");

  const std::string nfc = text::toNfc(raw);
  require(text::isValidUtf8(nfc), "toNfc gives valid UTF-8");
  require(text::toNfc(nfc) == nfc, "toNfc is idempotent");
  require(text::canonicallyEqual(raw, nfc), "text equals its NFC form");
  require(text::canonicallyEqual(repaired, raw), "ill-formed reads as U+FFFD");
  require(text::countGraphemes(repaired) == text::countGraphemes(raw),
          "ill-formed reads as U+FFFD when counting");

  require(text::containsCanonically(repaired, repaired),
          "text contains itself");
  require(text::containsCanonically(raw, nfc), "text contains its NFC form");
  require(text::containsCanonically(raw, ""), "empty fragment occurs");

  const bool contained = text::containsCanonically(raw, rawFragment);
  if (contained) {
    require(
        text::countGraphemes(rawFragment) == 0 || text::countGraphemes(raw) > 0,
        "a non-empty fragment needs a non-empty text");
  }
  if (raw.size() <= 48) {
    require(contained ==
                containsByDefinition(repaired, text::repairUtf8(rawFragment)),
            "containsCanonically agrees with its definition");
  }
  return 0;
}
