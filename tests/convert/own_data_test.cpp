// Our own data files are made by yule-convert from their sources, the way
// anyone's are: converting the sources again gives the committed bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "support/test_machine.h"

namespace yule {
namespace {

constexpr char kEarthMap[] = "/usr/share/xplanet/images/earth.jpg";

// Converts one source into a temporary folder and compares the result with the committed file of
// the same name, which is left untouched.
void ExpectRebuilt(const std::string& verb, const std::filesystem::path& source,
                   const std::string& file) {
  testing::TempDir dir;
  const std::filesystem::path out = dir.path() / file;
  const auto run =
      testing::RunConvertWith({verb, source.string(), out.string()});
  // A failed ASSERT leaves only this helper, so the test still goes on to its next file.
  ASSERT_EQ(run.code, 0) << run.err;
  // A warning fails the test even when the bytes agree.
  EXPECT_EQ(run.err, "") << "our own sources need no replacement or wrap";
  EXPECT_EQ(testing::FileBytes(out),
            testing::FileBytes(testing::DataDir() / file))
      << file;
}

TEST(OwnDataTest, LetterClosingTextAndFontComeOutAsCommitted) {
  const std::filesystem::path sources = testing::DataDir() / "sources";
  ExpectRebuilt("letter", sources / "letter.txt", "LETTER.TXT");
  ExpectRebuilt("finale", sources / "finale.txt", "FINALE.TXT");
  ExpectRebuilt("font", sources / "medieval.bdf", "medieval.fnt");
}

TEST(OwnDataTest, EarthTextureComesOutAsCommitted) {
  // The map comes from a system package. The check has to come before the helper, where a missing
  // source would count as a failure.
  if (!std::filesystem::exists(kEarthMap))
    GTEST_SKIP() << "xplanet-images is missing";
  ExpectRebuilt("texture", kEarthMap, "EARTH3.IMG");
}

}  // namespace
}  // namespace yule
