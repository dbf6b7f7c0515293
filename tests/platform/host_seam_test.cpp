#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/front_end.h"
#include "platform/platform.h"

namespace yule {
namespace {

// A host that answers every poll through a function of the instant, and
// keeps the instants it was asked at.
class ScriptedHost : public FrontEnd {
 public:
  explicit ScriptedHost(std::function<HostInput(Nanos)> answer)
      : answer_(std::move(answer)) {}
  HostInput Poll(Nanos now) override {
    polls_.push_back(now);
    return answer_(now);
  }
  const std::vector<Nanos>& polls() const { return polls_; }

 private:
  std::function<HostInput(Nanos)> answer_;
  std::vector<Nanos> polls_;
};

struct HostedMachine {
  explicit HostedMachine(std::function<HostInput(Nanos)> answer)
      : host(std::move(answer)) {
    PlatformOptions options;
    options.out = &out;
    options.err = &err;
    platform = std::make_unique<Platform>(host, options);
  }
  ScriptedHost host;
  std::ostringstream out;
  std::ostringstream err;
  std::unique_ptr<Platform> platform;
};

TEST(HostSeamTest, KeysOfOnePollEnterInOrderAndAFullBufferDropsTheRest) {
  bool given = false;
  HostedMachine machine([&](Nanos) {
    HostInput input;
    if (!given) {
      for (int i = 0; i < 20; ++i) {
        input.keys.push_back(
            BiosKey::Plain(static_cast<std::uint8_t>('a' + i)));
      }
      given = true;
    }
    return input;
  });
  Platform& platform = *machine.platform;
  platform.Delay(1);
  for (int i = 0; i < Keyboard::kCapacity; ++i) {
    ASSERT_TRUE(platform.KeyPressed());
    EXPECT_EQ(platform.ReadKey(), 'a' + i);
  }
  EXPECT_FALSE(platform.KeyPressed());
  EXPECT_FALSE(platform.quit_requested());
}

TEST(HostSeamTest, AQuitMakesEveryReadAnEscFromThatPollOn) {
  HostedMachine machine([](Nanos now) {
    HostInput input;
    input.quit = now >= 100 * kMillisecond;
    return input;
  });
  Platform& platform = *machine.platform;
  EXPECT_FALSE(platform.KeyPressed());
  EXPECT_LT(platform.now(), 100 * kMillisecond);
  platform.Delay(100);
  EXPECT_TRUE(platform.quit_requested());
  EXPECT_TRUE(platform.KeyPressed());
  EXPECT_EQ(platform.ReadKey(), 27);
  EXPECT_EQ(platform.ReadKey(), 27);
}

TEST(HostSeamTest, AStopUnwindsAtTheFirstPollThatAsksForIt) {
  HostedMachine machine([](Nanos now) {
    HostInput input;
    input.stop = now > 500 * kMillisecond;
    return input;
  });
  Platform& platform = *machine.platform;
  platform.SetGraphicsMode();
  EXPECT_THROW(platform.Delay(1000), HostStop);
  // Ticks fall at 494.3 and 549.3 ms; the first instant past 500 ms that the
  // machine reaches is refresh 36, whose poll comes before its frame.
  EXPECT_EQ(platform.now(), MachineTiming::RefreshInstant(36));
  EXPECT_EQ(machine.host.polls().back(), MachineTiming::RefreshInstant(36));
  for (std::size_t i = 1; i < machine.host.polls().size(); ++i) {
    EXPECT_LE(machine.host.polls()[i - 1], machine.host.polls()[i]);
  }
}

}  // namespace
}  // namespace yule
