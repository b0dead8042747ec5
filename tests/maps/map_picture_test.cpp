// The menu's picture of a career map shows that map: asphalt lies where its road graph runs
// and nowhere else, route 0 is drawn in the amber accent along its path, and two maps give
// two different pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/city/city.h"
#include "content/maps/map_picture.h"

namespace {

using content::maps::DrawMapPicture;
using content::maps::MapPictureView;
using content::media::Image;
using content::media::Rgba;

class MapPictureTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    suburb_ = std::make_unique<city::MapData>(city::GenerateMap(2));
    old_town_ = std::make_unique<city::MapData>(city::GenerateMap(1));
    suburb_picture_ = std::make_unique<Image>(DrawMapPicture(*suburb_));
  }
  static void TearDownTestSuite() {
    suburb_.reset();
    old_town_.reset();
    suburb_picture_.reset();
  }

  static const Rgba& PixelAt(const Image& img, const city::MapData& map, const city::Vec3& p) {
    const engine::Vec2 px = MapPictureView(map).ToPixel(p);
    return img.at(std::clamp(static_cast<int>(px.x), 0, img.width() - 1),
                  std::clamp(static_cast<int>(px.y), 0, img.height() - 1));
  }

  static inline std::unique_ptr<city::MapData> suburb_, old_town_;
  static inline std::unique_ptr<Image> suburb_picture_;
};

// The asphalt grey: dark and nearly colourless (the suburb's palette has no grey buildings).
bool Asphalt(const Rgba& c) {
  const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
  return hi < 0.45f && hi - lo < 0.08f;
}

bool Amber(const Rgba& c) {
  return c.r > 0.8f && c.g > 0.5f && c.g < 0.8f && c.b < 0.3f;
}

// True when a route line covers p: route 0 is drawn bold, the others thin.
bool UnderARoute(const city::MapData& map, const city::Vec3& p) {
  for (size_t r = 0; r < map.routes.size(); ++r)
    if (city::DistanceToLine2D(p, map.routes[r].path.points) < (r == 0 ? 14.0f : 7.0f)) return true;
  return false;
}

TEST_F(MapPictureTest, IsThePictureSize) {
  EXPECT_EQ(suburb_picture_->width(), content::maps::kMapPictureWidth);
  EXPECT_EQ(suburb_picture_->height(), content::maps::kMapPictureHeight);
  EXPECT_EQ(content::maps::MapPicturePath(3), "UI/Maps/map3");
  EXPECT_EQ(content::maps::MapPicturePaths().size(), static_cast<size_t>(city::kMapCount));
}

TEST_F(MapPictureTest, AsphaltLiesWhereTheRoadGraphRuns) {
  const city::MapData& map = *suburb_;
  const Image& img = *suburb_picture_;
  // Along every edge, away from the routes drawn over it, the road shows.
  int samples = 0, asphalt = 0;
  for (const city::RoadEdge& e : map.roads.edges())
    for (float s = e.SectionStart(true); s < e.SectionEnd(true); s += 15.0f) {
      const city::Vec3 p = e.CentreAt(true, s);
      if (UnderARoute(map, p)) continue;
      ++samples;
      asphalt += Asphalt(PixelAt(img, map, p));
    }
  ASSERT_GT(samples, 30);
  EXPECT_GT(asphalt, samples * 9 / 10) << asphalt << " of " << samples;
  // And every asphalt pixel lies on or beside a road of the graph.
  const content::maps::PictureView view = MapPictureView(map);
  int stray = 0, dark = 0;
  for (int y = 4; y < img.height() - 4; y += 3)
    for (int x = 4; x < img.width() - 4; x += 3) {
      if (!Asphalt(img.at(x, y))) continue;
      ++dark;
      const city::Vec3 w{view.centre_x + (x + 0.5f - view.width / 2) / view.scale, 0,
                         view.centre_z - (y + 0.5f - view.height / 2) / view.scale};
      float d = 1e30f;
      for (const city::RoadEdge& e : map.roads.edges())
        d = std::min(d, city::DistanceToLine2D(w, e.centre) - e.HalfWidth());
      stray += d > 2.0f / view.scale;
    }
  ASSERT_GT(dark, 100);
  EXPECT_EQ(stray, 0) << "of " << dark;
}

TEST_F(MapPictureTest, RouteZeroIsDrawnInAmberAlongItsPath) {
  for (const city::MapData* map : {suburb_.get(), old_town_.get()}) {
    const Image img = map == suburb_.get() ? *suburb_picture_ : DrawMapPicture(*map);
    const city::RouteData& route = map->routes.at(0);
    int samples = 0, amber = 0;
    for (size_t i = 0; i < route.path.points.size(); i += 8) {
      ++samples;
      amber += Amber(PixelAt(img, *map, route.path.points[i]));
    }
    ASSERT_GT(samples, 20) << map->name;
    // Stop dots sit on the path too.
    EXPECT_GT(amber, samples * 85 / 100) << map->name << ": " << amber << " of " << samples;
  }
}

TEST_F(MapPictureTest, TwoMapsGiveDifferentPictures) {
  const Image other = DrawMapPicture(*old_town_);
  int differ = 0;
  for (int y = 0; y < other.height(); ++y)
    for (int x = 0; x < other.width(); ++x) {
      const Rgba &a = other.at(x, y), &b = suburb_picture_->at(x, y);
      differ += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.1f;
    }
  EXPECT_GT(differ, other.width() * other.height() / 4);
}

}  // namespace
