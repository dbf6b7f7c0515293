#ifndef YULE_OUTPUTS_GIF_GIF_WRITER_H_
#define YULE_OUTPUTS_GIF_GIF_WRITER_H_

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "process/job_pool.h"

namespace yule {

// One image of an animated GIF: where it goes, how long it stays, its table
// of 2^k colours (k 1 to 8) and its pixels (width x height entries of that
// table, row after row).
struct GifImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int delay = 0;                    // centiseconds
  std::vector<std::uint8_t> table;  // RGB; empty: the global table
  // The entry that leaves the pixel below it as it is.
  std::optional<std::uint8_t> transparent;
  std::vector<std::uint8_t> pixels;
};

// Writes a GIF89a file whose images are never disposed, optionally with the
// block that repeats the animation for ever. Images are encoded on a
// JobPool's threads and written in the order given. On closing, the 256-colour
// table that most images carry becomes the global table and leaves those
// images. Failures throw RenderError naming the file.
class GifWriter {
 public:
  // Creates the file.
  explicit GifWriter(const std::filesystem::path& path);
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  ~GifWriter();

  // The header, once, before the first image.
  void PutScreen(int width, int height, bool loop);
  // Whichever of the candidates encodes smallest goes into the file.
  void PutImage(std::vector<GifImage> candidates);
  // Writes the trailer and closes the file.
  void Close();

 private:
  struct Job {
    std::vector<GifImage> candidates;
    std::vector<std::uint8_t> blocks;
    std::vector<std::uint8_t> table;  // the winner's, if of 256 colours
    std::size_t pixels = 0;           // in all the candidates
    bool done = false;
    std::exception_ptr error;
  };
  using Table = std::vector<std::uint8_t>;
  class Rewriter;

  static void EncodeJob(Job& job);
  // Writes the finished jobs at the front; all of them with `drain`.
  void WriteFinished(bool drain);
  void Put(const void* data, std::size_t size);
  void PutWord(int value);
  // Rewrites the file with `table` as the global table, taken out of the
  // images that carry it.
  void Compact(const Table& table);
  [[noreturn]] void Fail(const char* what) const;

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::size_t header_size_ = 0;

  std::mutex mutex_;
  std::condition_variable job_done_;
  std::deque<std::shared_ptr<Job>> jobs_;  // in file order
  std::size_t pixels_queued_ = 0;          // in jobs_

  struct TableCount {
    Table table;
    int count = 0;
  };
  void CountTable(const Table& table);

  // How many images carry each 256-colour table, by its hash (bounded).
  std::unordered_map<std::uint64_t, TableCount> table_counts_;
  // Last, so that its threads end before the members they use.
  JobPool encoders_{JobPool::HelperThreads()};
};

}  // namespace yule

#endif  // YULE_OUTPUTS_GIF_GIF_WRITER_H_
