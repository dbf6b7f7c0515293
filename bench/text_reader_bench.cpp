// Reading DOS text the way the show does: a letter made of one long line of
// zeros, stored (every byte on the disk) or sparse (a hole). The counter
// bytes_per_second is the file's size over the time to read it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "platform/folder_source.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

// A folder with LETTER.TXT of `size` zero bytes, removed afterwards.
class ZeroLetter {
 public:
  ZeroLetter(std::int64_t size, bool sparse)
      : dir_(fs::temp_directory_path() /
             ("yule-text-bench-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
    const int fd =
        open((dir_ / "LETTER.TXT").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (sparse) {
      if (ftruncate(fd, size) != 0) size = 0;
    } else {
      const std::vector<char> block(1 << 20, 0);
      for (std::int64_t done = 0; done < size; done += block.size()) {
        if (write(fd, block.data(), block.size()) < 0) break;
      }
    }
    close(fd);
  }
  ~ZeroLetter() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

void ReadLetter(benchmark::State& state, bool sparse) {
  const std::int64_t size = state.range(0) << 20;
  const ZeroLetter letter(size, sparse);
  const FolderSource files(letter.dir());
  for (auto _ : state) {
    int error = 0;
    std::unique_ptr<DosFile> file = files.Open("LETTER.TXT", &error);
    TextReader reader(*file);
    int lines = 0;
    while (!reader.AtEnd() && lines < 200) {
      benchmark::DoNotOptimize(reader.ReadLine(255));
      ++lines;
    }
  }
  state.SetBytesProcessed(state.iterations() * size);
}

void BM_StoredZeroLetter(benchmark::State& state) { ReadLetter(state, false); }
void BM_SparseZeroLetter(benchmark::State& state) { ReadLetter(state, true); }

BENCHMARK(BM_StoredZeroLetter)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SparseZeroLetter)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yule
