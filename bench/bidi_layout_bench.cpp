// Right-to-left paragraphs laid out as the letter's lines: one paragraph of
// 1 and of 4 MiB (in UTF-8) of Hebrew and Arabic words, digits, a Latin
// word and brackets. The time per MiB is the same for both when the work
// is linear. The counter bytes_per_second is the UTF-8 size over the time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "convert/bidi_layout.h"
#include "convert/text_converter.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

// Words whose UTF-8 makes `megabytes` MiB, and that UTF-8 size.
std::u32string MixedParagraph(std::int64_t megabytes,
                              std::int64_t& utf8_bytes) {
  const std::u32string_view words[] = {U"שלום ", U"(עולם) ", U"سلام ",
                                       U"2024 ", U"Merry ",  U"لا "};
  std::u32string paragraph;
  std::string utf8;
  for (std::size_t i = 0; utf8.size() < (std::size_t{1} << 20) * megabytes;
       ++i) {
    const std::u32string_view word = words[i % std::size(words)];
    paragraph += word;
    for (const char32_t character : word) AppendUtf8(utf8, character);
  }
  utf8_bytes = static_cast<std::int64_t>(utf8.size());
  return paragraph;
}

void BM_LetterRightToLeftParagraph(benchmark::State& state) {
  std::int64_t utf8_bytes = 0;
  const std::u32string paragraph = MixedParagraph(state.range(0), utf8_bytes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        LayOutLines(paragraph, TextConverter::kLetterWidth));
  }
  state.SetBytesProcessed(state.iterations() * utf8_bytes);
}
BENCHMARK(BM_LetterRightToLeftParagraph)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yule::convert
