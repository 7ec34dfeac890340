// ppocr-simplified-forms: writes the table of Traditional Chinese characters
// and their Simplified forms that the line reader compiles in, from ICU's
// own data: a build step, run once, so that no run of the tools pays for
// building ICU's transliterator (about 25 ms).
//
//   ppocr-simplified-forms OUT.inc
//
// A character is in the table when Simplified Chinese does not write it (it
// lies outside GB 2312, the Simplified character set) and ICU's
// Traditional-Simplified transliteration makes it one character that
// Simplified Chinese does write: "曉" becomes "晓", "會" becomes "会".
// Characters that both scripts write ("著", "乾", "后") are never in it, so
// no character of a Simplified text is changed.

#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

// The blocks of Han characters: the CJK Unified Ideographs, their Extension
// A, and the compatibility ideographs.
constexpr UChar32 kBlocks[][2] = {
    {0x4E00, 0x9FFF}, {0x3400, 0x4DBF}, {0xF900, 0xFAFF}};

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ppocr-simplified-forms OUT.inc\n");
    return 2;
  }
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::Transliterator> simplify(
      icu::Transliterator::createInstance("Traditional-Simplified",
                                          UTRANS_FORWARD, status));
  const std::unique_ptr<UConverter, ConverterCloser> gb2312(
      ucnv_open("GB2312", &status));
  if (U_SUCCESS(status)) {
    ucnv_setFromUCallBack(gb2312.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr,
                          nullptr, nullptr, &status);
  }
  if (U_FAILURE(status)) {
    std::fprintf(stderr, "ppocr-simplified-forms: ICU: %s\n",
                 u_errorName(status));
    return 1;
  }
  auto isSimplified = [&](const icu::UnicodeString& text) {
    char bytes[8];
    UErrorCode converted = U_ZERO_ERROR;
    ucnv_fromUChars(gb2312.get(), bytes, sizeof bytes, text.getBuffer(),
                    text.length(), &converted);
    return U_SUCCESS(converted);
  };
  std::ofstream out(argv[1]);
  int pairs = 0;
  for (const auto& [first, last] : kBlocks) {
    for (UChar32 c = first; c <= last; ++c) {
      const icu::UnicodeString traditional(c);
      if (isSimplified(traditional)) continue;
      icu::UnicodeString simplified = traditional;
      simplify->transliterate(simplified);
      if (simplified == traditional || simplified.countChar32() != 1 ||
          !isSimplified(simplified)) {
        continue;
      }
      out << "{0x" << std::hex << c << ", 0x" << simplified.char32At(0)
          << std::dec << "},\n";
      ++pairs;
    }
  }
  if (pairs == 0 || !out.flush()) {
    std::fprintf(stderr, "ppocr-simplified-forms: no table written\n");
    return 1;
  }
  return 0;
}
