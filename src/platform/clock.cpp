#include "platform/clock.h"

namespace yule {
namespace {

// Refresh period 800 * 449 / 25175000 s = 14368000000 / 1007 ns.
constexpr __int128 kRefreshNum = 14368000000;
constexpr __int128 kRefreshDen = 1007;
// Tick period 65536 / 1193182 s = 32768000000000 / 596591 ns.
constexpr __int128 kTickNum = 32768000000000;
constexpr __int128 kTickDen = 596591;

}  // namespace

Nanos MachineTiming::RefreshInstant(std::int64_t k) {
  return static_cast<Nanos>(k * kRefreshNum / kRefreshDen);
}

Nanos MachineTiming::TickInstant(std::int64_t j) {
  return static_cast<Nanos>(j * kTickNum / kTickDen);
}

std::int64_t MachineTiming::RefreshIndexAt(Nanos t) {
  auto k = static_cast<std::int64_t>(t * kRefreshDen / kRefreshNum);
  while (RefreshInstant(k + 1) <= t) ++k;
  while (k > 0 && RefreshInstant(k) > t) --k;
  return k;
}

std::int64_t MachineTiming::TickIndexAt(Nanos t) {
  auto j = static_cast<std::int64_t>(t * kTickDen / kTickNum);
  while (TickInstant(j + 1) <= t) ++j;
  while (j > 0 && TickInstant(j) > t) --j;
  return j;
}

}  // namespace yule
