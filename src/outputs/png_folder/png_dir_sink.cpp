/*
 * Saves each changed frame as a numbered PNG and lists it in a tab-separated index. Write() hands
 * the encoding to the job pool and adds the index line itself, so lines follow the order of the
 * calls, whichever job ends first. Finish() must come last: it waits for the encoders, then writes
 * the index.
 */
#include "outputs/png_folder/png_dir_sink.h"

#include <fcntl.h>

#include <cstdio>
#include <memory>

#include "frame/frame_image.h"
#include "png/indexed_png.h"
#include "process/file_bytes.h"

namespace yule {

PngDirSink::PngDirSink(std::filesystem::path dir)
    : dir_(std::move(dir)), index_(std::string(kIndexHeader) + "\n") {}

// Padded to six digits so that names sort by refresh: 42 gives "000042.png".
std::string PngDirSink::FileName(std::int64_t refresh) {
  char name[32];
  std::snprintf(name, sizeof name, "%06lld.png",
                static_cast<long long>(refresh));
  return name;
}

void PngDirSink::Write(const Frame& frame) {
  // An unchanged frame gets neither file nor index line, so the numbers may have gaps.
  if (!frame.changed()) return;
  const std::string name = FileName(frame.refresh);
  // The frame's page is the machine's and changes on: the job keeps a copy.
  auto picture = std::make_shared<const Picture>(frame.picture);
  encoders_.Submit([path = dir_ / name, picture] {
    std::string error;
    if (!WritePagePng(path, picture->pixels, picture->dac, 1, 1, &error)) {
      throw RenderError{error};
    }
  });
  index_ += std::to_string(frame.refresh) + "\t" +
            std::to_string(frame.time / kMicrosecond) + "\t" +
            std::string(frame.scene) + "\t" + name + "\n";
  ++frames_;
}

void PngDirSink::WriteText(const TextFrame& text, Nanos) {
  std::string error;
  // Encoded right here rather than in the pool, under one fixed name and without an index line.
  if (!WriteIndexedPng(dir_ / kTextName, kTextScreenWidth, kTextScreenHeight,
                       text.pixels, ExpandPalette(text.palette), &error)) {
    throw RenderError{error};
  }
}

void PngDirSink::Finish(Nanos) {
  encoders_.Wait();
  const std::filesystem::path path = dir_ / kIndexName;
  if (const std::string why = WriteFileBytes(path, O_CREAT | O_TRUNC, index_);
      !why.empty()) {
    throw RenderError{path.string() + ": " + why};
  }
}

}  // namespace yule
