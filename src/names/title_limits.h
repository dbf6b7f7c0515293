#ifndef YULE_NAMES_TITLE_LIMITS_H_
#define YULE_NAMES_TITLE_LIMITS_H_

#include <cstddef>

namespace yule {

// The longest titles TITLES.TXT may give: the banner's text whose ribbon
// and swallow-tailed ends stay on the page, measured from its scene, and
// the closing greeting, centred where the show's own stands, the length
// greetings have always had (centred, 32 would still fit the page). The
// show refuses a longer one, the converter does not make it.
inline constexpr std::size_t kBannerTitleLimit = 28;
inline constexpr std::size_t kGreetingTitleLimit = 24;

// The show's own titles, where TITLES.TXT gives none.
inline constexpr char kShowBannerTitle[] = "Christmas Greetz!";
inline constexpr char kShowGreetingTitle[] = "Merry Christmas!";

}  // namespace yule

#endif  // YULE_NAMES_TITLE_LIMITS_H_
