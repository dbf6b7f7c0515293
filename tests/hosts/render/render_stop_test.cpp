// A stop signal at any point of a render stops it: while the show plays,
// and after its last look at the signals, while the sink finishes.
#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>
#include <string>

#include "hosts/render/key_script.h"
#include "hosts/render/renderer.h"
#include "process/stop_signals.h"
#include "support/default_signals.h"
#include "support/test_machine.h"

namespace yule {
namespace {

// Counts the calls made to it, and raises SIGINT in the one numbered
// `raise_at` (from 1; 0: none).
class RaisingSink : public FrameSink {
 public:
  explicit RaisingSink(int raise_at) : raise_at_(raise_at) {}
  void Write(const Frame&) override {
    ++frames_;
    Call();
  }
  void WriteText(const TextFrame&, Nanos) override { Call(); }
  void Finish(Nanos) override { Call(); }
  std::int64_t frames_written() const override { return frames_; }
  int calls() const { return calls_; }

 private:
  void Call() {
    if (++calls_ == raise_at_) raise(SIGINT);
  }

  int raise_at_;
  int calls_ = 0;
  std::int64_t frames_ = 0;
};

TEST(RenderStopTest, ASignalAtAnyCallOfTheSinkInterruptsTheRender) {
  const testing::DefaultSignals defaults;
  testing::TempDir data;
  data.CopyAllData();
  std::string error;
  // The show quit after a second: frames, the closing text, the finish.
  for (const char* script : {"1:Alt-X", ""}) {
    RenderOptions options;
    options.data_dir = data.path();
    options.keys = *ParseKeyScript(script, &error);
    if (*script == 0) options.to = 2 * kSecond;  // a range that ends first
    int calls = 0;
    {
      RaisingSink counting(0);
      std::ostringstream out, err;
      RenderShow(options, counting, out, err);
      calls = counting.calls();
    }
    ASSERT_GT(calls, 3) << script;
    for (int at = 1; at <= calls; ++at) {
      StopSignals signals;
      options.stop = &signals;
      RaisingSink sink(at);
      std::ostringstream out, err;
      EXPECT_EQ(RenderShow(options, sink, out, err).interrupted_by, SIGINT)
          << script << " call " << at << " of " << calls;
    }
  }
}

}  // namespace
}  // namespace yule
