// yule-convert's converters on inputs of the size people give them: a
// 12-megapixel phone photo, a 2048x1024 map, an outline font, a long letter,
// a letter of one line as long as the converter takes.
// Each iteration decodes, converts and reports, but writes nothing.
#include <benchmark/benchmark.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "convert/font_converter.h"
#include "convert/picture_converter.h"
#include "convert/text_converter.h"
#include "convert/texture_converter.h"

namespace yule::convert {
namespace {

namespace fs = std::filesystem;

// A folder of inputs, made once and removed at the end.
class Inputs {
 public:
  Inputs()
      : dir_(fs::temp_directory_path() /
             ("yule-convert-bench-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    WritePng("photo.png", 4032, 3024);
    WritePng("map.png", 2048, 1024);
    std::ofstream letter(dir_ / "letter.txt", std::ios::binary);
    for (int i = 0; i < 300; ++i)
      letter << "Line " << i << " of a letter, long enough to wrap once: "
             << "caf\xC3\xA9, \xC5\x82\xC3\xB3"
             << "d\xC5\xBA, 5 \xE2\x82\xAC.\n";
    // The largest text the converter takes, as one line of words.
    std::ofstream line(dir_ / "line.txt", std::ios::binary);
    for (int i = 0; i < (4 << 20) / 5; ++i) line << "word ";
  }
  ~Inputs() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  fs::path operator/(const char* name) const { return dir_ / name; }

 private:
  void WritePng(const char* name, int width, int height) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(3) * width * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p =
            rgb.data() + 3 * (static_cast<std::size_t>(y) * width + x);
        p[0] = static_cast<std::uint8_t>(x * 255 / width);
        p[1] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
        p[2] = static_cast<std::uint8_t>(y * 255 / height);
      }
    }
    stbi_write_png((dir_ / name).c_str(), width, height, 3, rgb.data(),
                   3 * width);
  }

  fs::path dir_;
};

const Inputs& TheInputs() {
  static const Inputs inputs;
  return inputs;
}

void BM_PictureFromPhoto(benchmark::State& state) {
  const PictureConverter converter({});
  const fs::path photo = TheInputs() / "photo.png";
  for (auto _ : state) {
    Report report;
    benchmark::DoNotOptimize(converter.Convert(photo, report));
  }
}
BENCHMARK(BM_PictureFromPhoto)->Unit(benchmark::kMillisecond);

void BM_TextureFromMap(benchmark::State& state) {
  const TextureConverter converter(true);
  const fs::path map = TheInputs() / "map.png";
  for (auto _ : state) {
    Report report;
    benchmark::DoNotOptimize(converter.Convert(map, report));
  }
}
BENCHMARK(BM_TextureFromMap)->Unit(benchmark::kMillisecond);

void BM_FontFromOutline(benchmark::State& state) {
  const fs::path face = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  if (!fs::exists(face)) {
    state.SkipWithError("fonts-dejavu-core is missing");
    return;
  }
  const FontConverter converter({});
  for (auto _ : state) {
    Report report;
    benchmark::DoNotOptimize(converter.Convert(face, report));
  }
}
BENCHMARK(BM_FontFromOutline)->Unit(benchmark::kMillisecond);

void BM_LetterOf300Lines(benchmark::State& state) {
  const TextConverter converter(
      {TextConverter::kLetterWidth, true, TextConverter::kLetterLines});
  const fs::path letter = TheInputs() / "letter.txt";
  for (auto _ : state) {
    Report report;
    benchmark::DoNotOptimize(converter.Convert(letter, report));
  }
}
BENCHMARK(BM_LetterOf300Lines)->Unit(benchmark::kMillisecond);

void BM_LetterOfOneFourMegabyteLine(benchmark::State& state) {
  const TextConverter converter(
      {TextConverter::kLetterWidth, true, TextConverter::kLetterLines});
  const fs::path line = TheInputs() / "line.txt";
  for (auto _ : state) {
    Report report;
    benchmark::DoNotOptimize(converter.Convert(line, report));
  }
}
BENCHMARK(BM_LetterOfOneFourMegabyteLine)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yule::convert
