#include "outputs/gif/gif_sink.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "frame/text_image.h"

namespace yule {
namespace {

constexpr std::int64_t kMinDelay = 2;
constexpr std::int64_t kMaxDelay = 65535;  // the field's 16 bits
constexpr Nanos kCentisecond = 10 * kMillisecond;

using PackedColours = std::array<std::uint32_t, 256>;

PackedColours Pack(const PaletteTable& dac) {
  PackedColours colours;
  for (int i = 0; i < 256; ++i) {
    colours[i] = static_cast<std::uint32_t>(dac[3 * i]) << 16 |
                 static_cast<std::uint32_t>(dac[3 * i + 1]) << 8 |
                 dac[3 * i + 2];
  }
  return colours;
}

// The pixels whose colour differs between the two pictures.
PixelRect ColourChange(const Picture& before, const Picture& after) {
  if (before.dac == after.dac) return ChangedRect(before.pixels, after.pixels);
  PixelRect rect;
  const PackedColours from = Pack(before.dac);
  const PackedColours to = Pack(after.dac);
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* a = before.pixels.data() + y * kScreenWidth;
    const std::uint8_t* b = after.pixels.data() + y * kScreenWidth;
    int first = 0;
    while (first < kScreenWidth && from[a[first]] == to[b[first]]) ++first;
    if (first == kScreenWidth) continue;
    int last = kScreenWidth - 1;
    while (from[a[last]] == to[b[last]]) --last;
    rect = Union(rect, PixelRect{first, y, last + 1, y + 1});
  }
  return rect;
}

// For each palette entry the first entry of the same colour.
std::array<std::uint8_t, 256> FirstOfEachColour(const RgbPalette& colours) {
  std::array<std::uint32_t, 256> keyed;
  for (std::uint32_t i = 0; i < 256; ++i) {
    keyed[i] = static_cast<std::uint32_t>(colours[3 * i]) << 24 |
               static_cast<std::uint32_t>(colours[3 * i + 1]) << 16 |
               static_cast<std::uint32_t>(colours[3 * i + 2]) << 8 | i;
  }
  std::sort(keyed.begin(), keyed.end());
  std::array<std::uint8_t, 256> first{};
  std::uint8_t group = 0;
  for (int k = 0; k < 256; ++k) {
    if (k == 0 || keyed[k] >> 8 != keyed[k - 1] >> 8) {
      group = static_cast<std::uint8_t>(keyed[k]);
    }
    first[keyed[k] & 0xFF] = group;
  }
  return first;
}

}  // namespace

GifSink::GifSink(const std::filesystem::path& path, Options options)
    : path_(path), options_(options), writer_(path) {
  writer_.PutScreen(options_.size.width(), options_.size.height(),
                    options_.loop);
}

std::int64_t GifSink::Centis(Nanos time) const {
  return (time - options_.origin + kCentisecond / 2) / kCentisecond;
}

void GifSink::Write(const Frame& frame) {
  if (!frame.changed()) return;
  if (has_pending_) {
    const PixelRect rect = ChangeFromPending(frame);
    if (rect.empty()) {
      look_alike_since_pending_ = true;
      return;
    }
    const std::int64_t start = Centis(frame.time);
    if (start - pending_start_ >= kMinDelay) {
      Emit(start - pending_start_);
      pending_start_ = start;
      rect_ = rect;
    } else {
      // Closer than the shortest delay: the later picture takes the place.
      rect_ = Union(rect_, rect);
    }
  } else {
    rect_ = kWholeScreen;
  }
  *pending_ = frame.picture;
  has_pending_ = true;
  look_alike_since_pending_ = false;
}

PixelRect GifSink::ChangeFromPending(const Frame& frame) const {
  // The frame's own rectangle is taken from the frame before it, over the
  // whole screen when the DAC changed. It serves while pending_ is that
  // frame and the DAC stayed; after a look-alike frame, or with another
  // DAC, the colours themselves are compared.
  if (!look_alike_since_pending_ && pending_->dac == frame.picture.dac) {
    return frame.change;
  }
  return ColourChange(*pending_, frame.picture);
}

void GifSink::WriteText(const TextFrame& text, Nanos hold) {
  const std::int64_t start = Centis(text.time);
  if (has_pending_) {
    Emit(std::max<std::int64_t>(start - pending_start_, 1));
    has_pending_ = false;
  }
  TextImage scaled = ScaleTextPicture(text.pixels, text.palette, options_.size);
  GifImage image;
  image.width = scaled.width;
  image.height = scaled.height;
  image.table = std::move(scaled.table);
  image.pixels = std::move(scaled.pixels);
  std::int64_t delay = Centis(text.time + hold) - start;
  image.delay = static_cast<int>(std::min(delay, kMaxDelay));
  std::vector<GifImage> candidates;
  candidates.push_back(std::move(image));
  writer_.PutImage(std::move(candidates));
  ++frames_;
  for (delay -= kMaxDelay; delay > 0; delay -= kMaxDelay) {
    PutStill(std::min(delay, kMaxDelay));
  }
}

void GifSink::Finish(Nanos end) {
  if (has_pending_) {
    Emit(std::max<std::int64_t>(Centis(end) - pending_start_, 1));
    has_pending_ = false;
  }
  writer_.Close();
}

void GifSink::Emit(std::int64_t delay) {
  Usage usage;
  const std::size_t painted = MarkPainted(usage);
  if (painted > 0) {
    PutRect(std::min(delay, kMaxDelay), usage, painted);
  } else {
    // Merging led back to what is shown: a transparent pixel keeps time.
    PutStill(std::min(delay, kMaxDelay));
  }
  // Longer than one delay can say: more transparent pixels.
  for (delay -= kMaxDelay; delay > 0; delay -= kMaxDelay) {
    PutStill(std::min(delay, kMaxDelay));
  }
  std::swap(shown_, pending_);
  has_shown_ = true;
}

std::size_t GifSink::MarkPainted(Usage& usage) {
  const int width = rect_.x1 - rect_.x0;
  painted_.resize(static_cast<std::size_t>(width) * (rect_.y1 - rect_.y0));
  const bool same_dac = !has_shown_ || shown_->dac == pending_->dac;
  const PackedColours from = Pack(shown_->dac);
  const PackedColours to = Pack(pending_->dac);
  std::size_t count = 0;
  std::uint8_t* flag = painted_.data();
  for (int y = rect_.y0; y < rect_.y1; ++y) {
    const std::uint8_t* a = shown_->pixels.data() + y * kScreenWidth;
    const std::uint8_t* b = pending_->pixels.data() + y * kScreenWidth;
    for (int x = rect_.x0; x < rect_.x1; ++x, ++flag) {
      const bool paint =
          !has_shown_ || (same_dac ? a[x] != b[x] : from[a[x]] != to[b[x]]);
      *flag = paint;
      usage.painted[b[x]] = usage.painted[b[x]] || paint;
      usage.all[b[x]] = true;
      count += paint;
    }
  }
  return count;
}

GifSink::Choice GifSink::MakeChoice(const Usage& usage,
                                    const RgbPalette& colours,
                                    bool some_clear) {
  Choice choice;
  int count = 0;
  auto entry_of = [&](int i) {
    int entry = 0;
    while (entry < count &&
           std::memcmp(&choice.table[3 * entry], &colours[3 * i], 3) != 0) {
      ++entry;
    }
    return entry;
  };
  for (int i = 0; i < 256; ++i) {
    if (!usage.painted[i]) continue;
    const int entry = entry_of(i);
    if (entry == count) {
      std::memcpy(&choice.table[3 * count++], &colours[3 * i], 3);
    }
    choice.map[i] = static_cast<std::uint8_t>(entry);
  }
  if (some_clear && count < 256) choice.clear = count++;
  if (count > 128) {
    // Codes are 8 bits wide either way: the palette as it stands, which
    // many images share and which may become the global table. Entries of
    // one colour (as a fade makes them) share the first one's index, so
    // that the code sees one colour as one value.
    choice.table = colours;
    choice.clear.reset();
    choice.map = FirstOfEachColour(colours);
    std::array<bool, 256> target{};
    for (int i = 0; i < 256; ++i) {
      target[choice.map[i]] = target[choice.map[i]] || usage.painted[i];
    }
    for (int i = 0; i < 256 && some_clear && !choice.clear; ++i) {
      if (!target[i]) choice.clear = i;
    }
    count = 256;
  }
  choice.entries = std::max(
      2, static_cast<int>(std::bit_ceil(static_cast<unsigned>(count))));
  return choice;
}

GifImage GifSink::Rasterize(std::int64_t delay, const Choice& choice) const {
  const OutputSize size = options_.size;
  const int scale = size.scale();
  const int width = rect_.x1 - rect_.x0;
  GifImage image;
  image.left = scale * rect_.x0;
  image.top = size.FirstRow(rect_.y0);
  image.width = scale * width;
  image.height = size.FirstRow(rect_.y1) - image.top;
  image.delay = static_cast<int>(delay);
  image.table.assign(choice.table.begin(),
                     choice.table.begin() + 3 * choice.entries);
  if (choice.clear)
    image.transparent = static_cast<std::uint8_t>(*choice.clear);
  const std::uint8_t clear = image.transparent.value_or(0);
  const std::size_t out_width = static_cast<std::size_t>(image.width);
  image.pixels.resize(out_width * image.height);
  for (int r = 0; r < image.height; ++r) {
    const int y = size.SourceRow(image.top + r);
    std::uint8_t* out = image.pixels.data() + r * out_width;
    if (r > 0 && size.SourceRow(image.top + r - 1) == y) {
      std::memcpy(out, out - out_width, out_width);
      continue;
    }
    const std::uint8_t* row = pending_->pixels.data() + y * kScreenWidth;
    const std::uint8_t* flag = painted_.data() + (y - rect_.y0) * width;
    for (int x = 0; x < width; ++x, out += scale) {
      const std::uint8_t value =
          !choice.clear || flag[x] ? choice.map[row[rect_.x0 + x]] : clear;
      std::memset(out, value, scale);
    }
  }
  return image;
}

void GifSink::PutRect(std::int64_t delay, const Usage& usage,
                      std::size_t painted) {
  const bool some_clear = painted < painted_.size();
  const RgbPalette colours = ExpandPalette(pending_->dac);
  // Unchanged pixels left transparent, or painted over when that makes
  // longer runs: the writer keeps the smaller. Painting over seldom wins
  // when less than a tenth of the rectangle changed, so it is not tried.
  std::vector<GifImage> candidates;
  candidates.push_back(
      Rasterize(delay, MakeChoice(usage, colours, some_clear)));
  if (some_clear && 10 * painted >= painted_.size()) {
    Usage all{usage.all, usage.all};
    candidates.push_back(Rasterize(delay, MakeChoice(all, colours, false)));
  }
  writer_.PutImage(std::move(candidates));
  ++frames_;
}

void GifSink::PutStill(std::int64_t delay) {
  GifImage image;
  image.width = 1;
  image.height = 1;
  image.delay = static_cast<int>(delay);
  image.transparent = 0;
  image.pixels = {0};
  std::vector<GifImage> candidates;
  candidates.push_back(std::move(image));
  writer_.PutImage(std::move(candidates));
  ++frames_;
}

}  // namespace yule
