/*
 * Writes an animated GIF whose images are compressed as separate jobs yet reach the file in the
 * order they were given. PutScreen goes first and leaves a blank global colour table; PutImage
 * then submits and queues jobs, and WriteFinished takes them from the front of the queue. Close
 * drains the queue, then rewrites the file in place with the most frequent full table as the
 * global one, dropping the local copies of it. A worker's exception is kept in its job and thrown
 * again on the thread that writes.
 */
#include "outputs/gif/gif_writer.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

#include "outputs/frame_sink.h"
#include "outputs/gif/lzw_encoder.h"

namespace yule {
namespace {

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kLocalTable = 0x80;
// Each image stays on the canvas, so transparent pixels of the next one let it show through.
constexpr std::uint8_t kDoNotDispose = 1 << 2;
constexpr std::size_t kSubBlock = 255;
constexpr std::size_t kFullTable = 768;
constexpr std::size_t kScreenBlock = 13;
constexpr std::size_t kControlBlock = 8;
// Counts the separator byte too, which Compact has already read as the block's kind.
constexpr std::size_t kImageBlock = 10;
// Images waiting for a worker or for their turn in the file, at most.
constexpr std::size_t kMaxJobs = 16;
// And their pixels, at most, whatever their size.
constexpr std::size_t kMaxPixelsQueued = 8 * 640 * 480;
constexpr std::size_t kMaxTablesCounted = 256;

// GIF words go low byte first: 640 becomes 0x80, 0x02.
void AppendWord(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

// Appends to `out` without clearing it. The delay must fit 16 bits, and the pixels must be indices
// into the image's own table or, where that is empty, the global one.
void Encode(const GifImage& image, LzwEncoder& lzw,
            std::vector<std::uint8_t>& out) {
  const std::uint8_t control[kControlBlock] = {
      kExtension,
      0xF9,
      4,
      static_cast<std::uint8_t>(kDoNotDispose | (image.transparent ? 1 : 0)),
      static_cast<std::uint8_t>(image.delay & 0xFF),
      static_cast<std::uint8_t>(image.delay >> 8),
      image.transparent.value_or(0),
      0};
  out.insert(out.end(), std::begin(control), std::end(control));
  out.push_back(kImage);
  AppendWord(out, image.left);
  AppendWord(out, image.top);
  AppendWord(out, image.width);
  AppendWord(out, image.height);
  int bits = 8;
  if (image.table.empty()) {
    out.push_back(0);
  } else {
    // Needs a power of two of entries. The header stores one less than the bits: 256 entries give
    // 8 bits and a field of 7, 2 entries give 1 bit and a field of 0.
    bits = std::bit_width(image.table.size() / 3) - 1;
    out.push_back(static_cast<std::uint8_t>(kLocalTable | (bits - 1)));
    out.insert(out.end(), image.table.begin(), image.table.end());
  }
  // The code needs at least 2 bits a pixel.
  bits = std::max(bits, 2);
  out.push_back(static_cast<std::uint8_t>(bits));
  std::vector<std::uint8_t> code;
  lzw.Encode(image.pixels, bits, code);
  // A length byte leads each sub-block, so 600 bytes of code go out as 255, 255 and 90, and the
  // empty block after the loop ends them.
  for (std::size_t at = 0; at < code.size(); at += kSubBlock) {
    const std::size_t size = std::min(kSubBlock, code.size() - at);
    out.push_back(static_cast<std::uint8_t>(size));
    out.insert(out.end(), code.begin() + static_cast<std::ptrdiff_t>(at),
               code.begin() + static_cast<std::ptrdiff_t>(at + size));
  }
  out.push_back(0);
}

}  // namespace

GifWriter::GifWriter(const std::filesystem::path& path) : path_(path) {
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    throw RenderError{path.string() +
                      ": cannot create: " + std::strerror(errno)};
  }
}

GifWriter::~GifWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

void GifWriter::PutScreen(int width, int height, bool loop) {
  Put("GIF89a", 6);
  PutWord(width);
  PutWord(height);
  // A global table of 256 entries with 8-bit colours, filled on closing.
  const std::uint8_t screen[3] = {0xF7, 0, 0};
  Put(screen, sizeof screen);
  const std::uint8_t blank[kFullTable] = {};
  Put(blank, sizeof blank);
  // Compact reads this many bytes as one piece: 13 + 768 = 781, or 800 with the 19 of the loop
  // block.
  header_size_ = kScreenBlock + kFullTable;
  if (loop) {
    static constexpr std::uint8_t kLoopForEver[] = {
        kExtension, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
        'E',        '2',  '.', '0', 3,   1,   0,   0,   0};
    Put(kLoopForEver, sizeof kLoopForEver);
    header_size_ += sizeof kLoopForEver;
  }
}

void GifWriter::PutImage(std::vector<GifImage> candidates) {
  auto job = std::make_shared<Job>();
  job->candidates = std::move(candidates);
  // Summed now because EncodeJob drops the candidates, while WriteFinished still has to subtract
  // the same figure.
  for (const GifImage& candidate : job->candidates) {
    job->pixels += candidate.pixels.size();
  }
  // Submitted without holding mutex_: the job takes that lock itself and may run on this very
  // thread. It may also be done before it is queued, which does no harm as `done` lives in the
  // job.
  encoders_.Submit([this, job] {
    EncodeJob(*job);
    std::lock_guard lock(mutex_);
    job->done = true;
    job_done_.notify_all();
  });
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(job);
    pixels_queued_ += job->pixels;
  }
  WriteFinished(false);
}

// Keeps the smallest encoding of the candidates, the earlier one on a tie, and needs at least one.
// Nothing is thrown from here, so the job is marked done even after a failure and no wait for it
// hangs.
void GifWriter::EncodeJob(Job& job) {
  try {
    // On the heap, so that a lack of memory is a bad_alloc, not a stack
    // that cannot grow (the caller's own, where the pool has no threads).
    const auto lzw = std::make_unique<LzwEncoder>();
    std::vector<std::uint8_t> blocks;
    std::size_t winner = 0;
    for (std::size_t i = 0; i < job.candidates.size(); ++i) {
      blocks.clear();
      Encode(job.candidates[i], *lzw, blocks);
      if (i == 0 || blocks.size() < job.blocks.size()) {
        job.blocks.swap(blocks);
        winner = i;
      }
    }
    // Only a table of 256 entries can stand in for the global one, so smaller tables are not
    // passed on for counting.
    if (job.candidates[winner].table.size() == kFullTable) {
      job.table = job.candidates[winner].table;
    }
  } catch (...) {
    job.error = std::current_exception();
  }
  // A job waiting for its turn then holds its compressed blocks, no longer its pixels.
  job.candidates.clear();
}

// Writes from the front as long as jobs are done. It waits for an unfinished front job only when
// draining or over a limit: a 17th queued job makes the caller wait, which bounds the memory in
// use.
void GifWriter::WriteFinished(bool drain) {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      if (jobs_.empty()) return;
      const bool wait =
          drain || jobs_.size() > kMaxJobs || pixels_queued_ > kMaxPixelsQueued;
      if (!wait && !jobs_.front()->done) return;
      job_done_.wait(lock, [this] { return jobs_.front()->done; });
      job = jobs_.front();
      jobs_.pop_front();
      pixels_queued_ -= job->pixels;
    }
    // The lock is released by now, so workers can report while the file is written.
    if (job->error) std::rethrow_exception(job->error);
    Put(job->blocks.data(), job->blocks.size());
    if (!job->table.empty()) CountTable(job->table);
  }
}

void GifWriter::CountTable(const Table& table) {
  // FNV-1a: tables that differ almost always hash apart, and one that
  // collides with another is simply not counted.
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint8_t byte : table) hash = (hash ^ byte) * 1099511628211ull;
  auto found = table_counts_.find(hash);
  if (found == table_counts_.end()) {
    // Once 256 tables are known, new ones are ignored while the known ones go on counting.
    if (table_counts_.size() < kMaxTablesCounted) {
      table_counts_.emplace(hash, TableCount{table, 1});
    }
  } else if (std::equal(table.begin(), table.end(), found->second.table.begin(),
                        found->second.table.end())) {
    ++found->second.count;
  }
}

void GifWriter::Close() {
  WriteFinished(true);
  const std::uint8_t trailer = kTrailer;
  Put(&trailer, 1);
  std::FILE* file = file_;
  // Cleared before closing, so that the destructor does not close the stream again when Fail
  // throws.
  file_ = nullptr;
  if (std::fclose(file) != 0) Fail("write");
  const TableCount* best = nullptr;
  for (const auto& [hash, counted] : table_counts_) {
    if (best == nullptr || counted.count > best->count) best = &counted;
  }
  // Where no full table was counted, the file stays as it is.
  if (best != nullptr) Compact(best->table);
}

// Copies a GIF from one stream to another, byte for byte unless told.
class GifWriter::Rewriter {
 public:
  Rewriter(const GifWriter& writer, std::FILE* in, std::FILE* out)
      : writer_(writer), in_(in), out_(out) {}

  void Read(std::uint8_t* data, std::size_t size) {
    if (std::fread(data, 1, size, in_) != size) writer_.Fail("read back");
  }
  void Write(const std::uint8_t* data, std::size_t size) {
    if (std::fwrite(data, 1, size, out_) != size) writer_.Fail("write");
  }
  // Running out of input throws, so a file without its trailer cannot keep the loops that read it
  // going.
  std::uint8_t Byte() {
    std::uint8_t byte;
    Read(&byte, 1);
    return byte;
  }
  void Copy(std::size_t size) {
    std::uint8_t buffer[kSubBlock + 1];
    while (size > 0) {
      const std::size_t part = std::min(size, sizeof buffer);
      Read(buffer, part);
      Write(buffer, part);
      size -= part;
    }
  }
  // Sub-blocks up to and with the empty one.
  void CopyBlocks() {
    for (std::uint8_t size = Byte();; size = Byte()) {
      Write(&size, 1);
      if (size == 0) return;
      Copy(size);
    }
  }

 private:
  const GifWriter& writer_;
  std::FILE* in_;
  std::FILE* out_;
};

// Reads and writes the same file through two streams. This works because each part is read before
// it is written and the output is never longer than the input, so writing cannot overtake reading.
// Mode "r+b" keeps the contents that "wb" would empty.
void GifWriter::Compact(const Table& table) {
  std::FILE* in = std::fopen(path_.c_str(), "rb");
  std::FILE* out = in != nullptr ? std::fopen(path_.c_str(), "r+b") : nullptr;
  if (out == nullptr) {
    if (in != nullptr) std::fclose(in);
    Fail("rewrite");
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in_closer(in, std::fclose);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out_closer(out, std::fclose);
  Rewriter copy(*this, in, out);
  std::vector<std::uint8_t> header(header_size_);
  copy.Read(header.data(), header.size());
  std::copy(table.begin(), table.end(), header.begin() + kScreenBlock);
  copy.Write(header.data(), header.size());
  for (std::uint8_t kind = copy.Byte(); kind != kTrailer; kind = copy.Byte()) {
    copy.Write(&kind, 1);
    if (kind == kExtension) {
      // The label byte; sub-blocks follow it in every extension, so its kind need not be known.
      copy.Copy(1);
      copy.CopyBlocks();
      continue;
    }
    std::uint8_t image[kImageBlock - 1];
    copy.Read(image, sizeof image);
    std::vector<std::uint8_t> local;
    if (image[8] & kLocalTable) {
      // The low three bits give the size: 7 means 3 << 8 = 768 bytes, 0 means 6.
      local.resize(std::size_t{3} << ((image[8] & 7) + 1));
      copy.Read(local.data(), local.size());
      // The tables are equal byte for byte, so the pixel codes keep their meaning under the global
      // one and are copied unchanged. Zeroing the flags says that no local table follows.
      if (local == table) {
        image[8] = 0;
        local.clear();
      }
    }
    copy.Write(image, sizeof image);
    copy.Write(local.data(), local.size());
    // The code size byte, which stands before the sub-blocks.
    copy.Copy(1);
    copy.CopyBlocks();
  }
  copy.Write(&kTrailer, 1);
  // Three dropped tables leave 2304 old bytes after the new trailer, which are cut off here. The
  // flush comes first so that everything written has reached the file.
  if (std::fflush(out) != 0 || ftruncate(fileno(out), std::ftell(out)) != 0) {
    Fail("write");
  }
  // Released so that a failing close can be reported and the stream is not closed twice.
  out_closer.release();
  if (std::fclose(out) != 0) Fail("write");
}

void GifWriter::Put(const void* data, std::size_t size) {
  if (std::fwrite(data, 1, size, file_) != size) Fail("write");
}

void GifWriter::PutWord(int value) {
  std::vector<std::uint8_t> word;
  AppendWord(word, value);
  Put(word.data(), word.size());
}

void GifWriter::Fail(const char* what) const {
  throw RenderError{path_.string() + ": cannot " + what + ": " +
                    std::strerror(errno)};
}

}  // namespace yule
