#ifndef YULE_NAMES_TITLE_LIMITS_H_
#define YULE_NAMES_TITLE_LIMITS_H_

#include <cstddef>

namespace yule {

// The longest titles TITLES.TXT may give, measured from the scenes that
// draw them: the banner's text whose ribbon and swallow-tailed ends stay
// on the page, and the closing greeting that stays on the page from where
// it starts. The show refuses a longer one, the converter does not make it.
inline constexpr std::size_t kBannerTitleLimit = 28;
inline constexpr std::size_t kGreetingTitleLimit = 24;

}  // namespace yule

#endif  // YULE_NAMES_TITLE_LIMITS_H_
