// The world height the bottom banner covers below the gameplay camera's view.
#include <gtest/gtest.h>

#include <string>

#include "game/foundation/BannerCameraFit.h"

namespace {

struct CoveredCase {
  std::string name;
  float size, bannerPx, screenPx, covered;
};

class CoveredHeightTest : public ::testing::TestWithParam<CoveredCase> {};

TEST_P(CoveredHeightTest, LeavesTheOldViewExactlyAboveTheBanner) {
  const CoveredCase& c = GetParam();
  const float b = game::BannerCameraFit::CoveredHeight(c.size, c.bannerPx, c.screenPx);
  EXPECT_NEAR(b, c.covered, 1e-4f);
  // Whatever it returns, the banner's share of the taller view is exactly the added height.
  if (b > 0) {
    EXPECT_NEAR((2 * c.size + b) * c.bannerPx / c.screenPx, b, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Banners, CoveredHeightTest,
    ::testing::Values(CoveredCase{"NoBannerYet", 10.8f, 0, 960, 0},
                      CoveredCase{"PhoneBanner", 10.8f, 82, 960, 2 * 10.8f * 82 / 878},
                      CoveredCase{"HalfTheScreen", 5, 480, 960, 10},
                      // A banner as tall as the screen would leave nothing to fit into: no fitting at all.
                      CoveredCase{"AsTallAsTheScreen", 10.8f, 960, 960, 0},
                      CoveredCase{"TallerThanTheScreen", 10.8f, 1200, 960, 0},
                      CoveredCase{"NoScreen", 10.8f, 82, 0, 0}, CoveredCase{"NegativeHeight", 10.8f, -5, 960, 0}),
    [](const ::testing::TestParamInfo<CoveredCase>& info) { return info.param.name; });

}  // namespace
