/*
 * Renders the whole show once with autoplay and checks the PNG folder and the GIF it writes
 * against what the machine presented. The suite set-up sends each frame through one sink that
 * feeds both outputs and keeps a hash of each changed picture; the tests then only read that
 * shared result. The checks form a chain: the frame list is compared with the folder, the PNG
 * files with the recorded hashes, and the GIF with the PNG files. A wrong PNG can therefore fail
 * the GIF test too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

#include "frame/frame_image.h"
#include "hosts/render/decoders.h"
#include "hosts/render/key_script.h"
#include "hosts/render/render_runner.h"
#include "hosts/render/renderer.h"
#include "outputs/gif/gif_sink.h"
#include "outputs/png_folder/png_dir_sink.h"
#include "platform/clock.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::FrameRow;
using testing::ReadFrameRows;
using testing::ReadGif;
using testing::ReadIndexedPng;
using testing::TempDir;

// Folds the pixels and then the palette into one value, byte by byte, so the order of both
// matters. Unsigned overflow simply wraps. Two hashes are comparable only if both palettes are in
// the same 8-bit form.
std::uint64_t Hash(std::span<const std::uint8_t> pixels,
                   std::span<const std::uint8_t> palette) {
  std::uint64_t hash = 1469598103934665603ull;
  for (auto bytes : {pixels, palette}) {
    for (std::uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
  }
  return hash;
}

// Hands every frame to both outputs and keeps what the machine presented.
class RecordingSink : public FrameSink {
 public:
  // The sinks are held by reference and must outlive the recorder.
  RecordingSink(FrameSink& a, FrameSink& b) : a_(a), b_(b) {}
  void Write(const Frame& frame) override {
    a_.Write(frame);
    b_.Write(frame);
    // Unchanged frames still reach both outputs, but are not recorded: presented_ must match the
    // rows of the PNG frame list one for one.
    if (!frame.changed()) return;
    std::uint8_t palette[768];
    // The palette read back from a PNG holds expanded components, so the DAC values are expanded
    // before hashing; 768 is 256 colours of three components.
    for (int i = 0; i < 768; ++i)
      palette[i] = ExpandComponent(frame.picture.dac[i]);
    presented_.push_back(Hash(frame.picture.pixels, palette));
  }
  void Finish(Nanos end) override {
    a_.Finish(end);
    b_.Finish(end);
  }
  // The count comes from the first sink alone, here the PNG folder.
  std::int64_t frames_written() const override { return a_.frames_written(); }
  const std::vector<std::uint64_t>& presented() const { return presented_; }

 private:
  FrameSink& a_;
  FrameSink& b_;
  std::vector<std::uint64_t> presented_;
};

// The whole show with autoplay, rendered once for all the tests here.
class FullShowRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    show_ = new Show;
    show_->data.CopyAllData();
    // The folder is made before the PNG sink that is given its path.
    std::filesystem::create_directory(show_->out.path() / "frames");
    PngDirSink frames(show_->out.path() / "frames");
    GifSink gif(show_->out.path() / "show.gif", 0);
    RecordingSink recorder(frames, gif);
    RenderOptions run;
    run.data_dir = show_->data.path();
    std::ostringstream out;
    std::ostringstream err;
    show_->outcome = RenderShow(run, recorder, out, err);
    show_->presented = recorder.presented();
    // Read back only after the render has returned. A failed read leaves rows empty, which is why
    // the tests that use it assert has_value() first.
    show_->rows = ReadFrameRows(show_->out.path() / "frames");
  }
  static void TearDownTestSuite() {
    delete show_;
    show_ = nullptr;
  }

  // The two folders live as long as this object, so the tests can open the rendered files until
  // the suite is torn down.
  struct Show {
    TempDir data;
    TempDir out;
    RenderOutcome outcome;
    std::vector<std::uint64_t> presented;
    std::optional<std::vector<FrameRow>> rows;
  };
  static Show* show_;

  static std::filesystem::path Frames() { return show_->out.path() / "frames"; }
};

FullShowRenderTest::Show* FullShowRenderTest::show_ = nullptr;

TEST_F(FullShowRenderTest, EndsThroughTheAutoplayWithExitCodeZero) {
  EXPECT_EQ(show_->outcome.exit_code, 0);
  EXPECT_TRUE(show_->outcome.autoplayed);
  EXPECT_FALSE(show_->outcome.stopped);
}

TEST_F(FullShowRenderTest, TheFrameListMatchesTheFiles) {
  ASSERT_TRUE(show_->rows.has_value());
  const auto& rows = *show_->rows;
  ASSERT_FALSE(rows.empty());
  // The list file lies in the same folder as the pictures, so it is expected there too. Comparing
  // whole sets finds both a missing picture and a stray file.
  std::set<std::string> listed = {"frames.tsv"};
  int last_scene = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FrameRow& row = rows[i];
    EXPECT_EQ(row.file, PngDirSink::FileName(row.refresh));
    // Instants are in nanoseconds and the list in microseconds, with the remainder cut off.
    EXPECT_EQ(row.time_us, MachineTiming::RefreshInstant(row.refresh) / 1000);
    if (i > 0) {
      EXPECT_GT(row.refresh, rows[i - 1].refresh);
    }
    const int scene = SceneIndex(row.scene);
    EXPECT_GE(scene, last_scene) << row.scene << " at " << row.refresh;
    // Keeps the highest scene reached, so after one step back the later rows are still measured
    // against the furthest scene.
    last_scene = std::max(last_scene, scene);
    listed.insert(row.file);
  }
  const auto entries = testing::FolderEntries(Frames());
  EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()), listed);
  for (const char* scene :
       {"tree", "outline", "pen", "banner", "letter", "box", "greeting"}) {
    EXPECT_FALSE(testing::SceneRows(rows, scene).empty()) << scene;
  }
}

TEST_F(FullShowRenderTest, ThePicturesAreWhatTheMachinePresented) {
  ASSERT_TRUE(show_->rows.has_value());
  const auto& rows = *show_->rows;
  // Must stop the test on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(rows.size(), show_->presented.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto picture = ReadIndexedPng(Frames() / rows[i].file);
    ASSERT_TRUE(picture.has_value()) << rows[i].file;
    ASSERT_EQ(picture->width, 320);
    ASSERT_EQ(picture->height, 200);
    ASSERT_EQ(picture->bit_depth, 8);
    ASSERT_EQ(picture->palette.size(), 768u);
    EXPECT_EQ(Hash(picture->pixels, picture->palette), show_->presented[i])
        << rows[i].file;
  }
}

TEST_F(FullShowRenderTest, TheGiftBoxFramesAreOneRefreshApart) {
  ASSERT_TRUE(show_->rows.has_value());
  const auto box = testing::SceneRows(*show_->rows, "box");
  const auto greeting = testing::SceneRows(*show_->rows, "greeting");
  ASSERT_FALSE(box.empty());
  ASSERT_FALSE(greeting.empty());
  // The 193 box frames show one a refresh; the last one, shown after the
  // greeting has begun, is still the box's. Frames 21 to 38 repeat frame 20
  // and frame 88 repeats 87, so they add no snapshot.
  const std::int64_t last = box.back().refresh;
  EXPECT_EQ(greeting.front().refresh, last + 1);
  // Both ends count: 193 frames cover last - 192 to last.
  const std::int64_t first = last - 192;
  std::vector<std::int64_t> expected;
  for (int k = 0; k <= 192; ++k) {
    // Leaves out 18 + 1 repeats, so 174 of the 193 refreshes are expected in the list.
    if ((k > 20 && k < 39) || k == 88) continue;
    expected.push_back(first + k);
  }
  std::vector<std::int64_t> shown;
  for (const FrameRow& row : box) {
    if (row.refresh >= first) shown.push_back(row.refresh);
  }
  EXPECT_EQ(shown, expected);
  // Before the first frame: only the few snapshots of the scene's set-up.
  EXPECT_LE(box.size() - shown.size(), 3u);
}

TEST_F(FullShowRenderTest, TheGifLastsAsLongAsTheShowAndShowsItsFrames) {
  ASSERT_TRUE(show_->rows.has_value());
  const auto& rows = *show_->rows;
  const Nanos centisecond = 10 * kMillisecond;
  // Rounds to the nearest centisecond, the unit of GIF delays: 24 ms gives 2 and 26 ms gives 3.
  auto centis = [&](std::int64_t refresh) {
    return (MachineTiming::RefreshInstant(refresh) + centisecond / 2) /
           centisecond;
  };
  // Each GIF image shows the last snapshot that came before the next one.
  std::int64_t start = 0;
  std::size_t checked = 0;
  // Matches no row, so the first image always builds its expected picture.
  std::size_t shown = SIZE_MAX;
  std::vector<std::uint8_t> expected(640 * 480 * 3);
  bool all_equal = true;
  auto gif = ReadGif(
      show_->out.path() / "show.gif",
      [&](const testing::GifImage& image,
          std::span<const std::uint8_t> canvas) {
        const std::int64_t next = start + image.delay;
        start = next;
        // Finds the last row that starts before this image ends. With rows at 0, 3 and 5 cs and an
        // image lasting from 0 to 5, j stops at 1: the row at 5 belongs to the next image.
        std::size_t j = 0;
        while (j + 1 < rows.size() && centis(rows[j + 1].refresh) < next) ++j;
        if (j != shown) {
          shown = j;
          auto picture = ReadIndexedPng(Frames() / rows[j].file);
          ASSERT_TRUE(picture.has_value());
          // Output row y shows source row y * 200 / 480, each pixel twice.
          std::vector<std::uint8_t> rgb(640 * 3);
          int built = -1;
          for (int y = 0; y < 480; ++y) {
            // The integer division repeats source rows three and two times in turn: y 0 to 2 give
            // row 0, y 3 and 4 give row 1, y 5 to 7 give row 2. A repeated row is copied from rgb
            // without being built again.
            const int source = y * 200 / 480;
            if (source != built) {
              for (int x = 0; x < 640; ++x) {
                const int index = picture->pixels[source * 320 + x / 2];
                std::memcpy(&rgb[x * 3], &picture->palette[index * 3], 3);
              }
              built = source;
            }
            std::memcpy(&expected[y * 640 * 3], rgb.data(), rgb.size());
          }
        }
        // After the first mismatch the comparison stops, so one fault does not report every later
        // image, but the delays are still added up.
        if (all_equal &&
            !std::equal(canvas.begin(), canvas.end(), expected.begin())) {
          ADD_FAILURE() << "GIF image " << checked << " is not "
                        << rows[j].file;
          all_equal = false;
        }
        ++checked;
      });
  ASSERT_TRUE(gif.has_value());
  EXPECT_FALSE(gif->loop_extension);
  // The last image has to reach the last snapshot, or the end of the show would be missing.
  EXPECT_EQ(shown, rows.size() - 1);
  const std::int64_t length =
      (show_->outcome.end + centisecond / 2) / centisecond;
  // start is now the sum of all delays. It may differ from the show's rounded length by one
  // centisecond.
  EXPECT_LE(std::abs(start - length), 1) << start << " cs, show " << length;
  // Snapshots closer together than this have to share an image, which is why the search above may
  // pass over rows.
  for (const auto& image : gif->images) EXPECT_GE(image.delay, 2);
}

}  // namespace
}  // namespace yule
