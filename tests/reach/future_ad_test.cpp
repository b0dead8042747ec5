// The cross-promotion's downloads from a loopback host: the text split at commas with empty
// fields kept, the key and link checks, the picture checks, and no network.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/platform/player_prefs.h"
#include "engine/services/services_module.h"
#include "engine/services/web_picture.h"
#include "game/frontend/future_ad.h"
#include "game/profile/level.h"
#include "game/profile/profile_keys.h"
#include "tests/reach/promotion_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using game::FutureAd;

// One menu visit's FutureAd against the host, run until both downloads are over (or no
// second one comes).
struct Visit {
  explicit Visit(const engine::ServiceSettings& settings)
      : services(engine.AddModule<engine::ServicesModule>(engine, settings)) {
    ad = &engine.CreateObject("FutureAd").AddComponent<FutureAd>();
  }
  void Settle(int requests, const kbtest::PromotionHost& host) {
    kbtest::TickUntil(engine, [&] { return host.hits() >= requests; });
    // The answer to the last request reaches the main thread a few frames later.
    kbtest::TickUntil(
        engine, [&] { return ad->textura != nullptr; }, 0.5);
  }
  engine::Engine engine;
  engine::LogCapture log;
  engine::ServicesModule& services;
  FutureAd* ad = nullptr;
};

TEST(FutureAdText, SplitKeepsEveryEmptyField) {
  EXPECT_EQ(FutureAd::Split("a,b"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(FutureAd::Split(",,"), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(FutureAd::Split("key,,x,"), (std::vector<std::string>{"key", "", "x", ""}));
  EXPECT_EQ(FutureAd::Split("none"), (std::vector<std::string>{"none"}));
}

struct TextCase {
  std::string text;
  std::string key, link;  // what the menu then reads
  std::string warning;    // a fragment of the one warning, empty for none
  bool picture;           // the picture is asked for
};

TEST(FutureAdText, KeyAndLinkAsTheyStandAndWhatIsRefused) {
  const std::string web = "https://games.example.com/bus-depot";
  const std::vector<TextCase> cases = {
      {"promo_a," + web, "promo_a", web, "", true},
      {"promo_b," + web + ",third,fourth", "promo_b", web, "", true},  // more fields ignored
      {"promo_c,,later", "promo_c", "", "", true},                     // an empty link
      {"promo_d,javascript:alert(document.cookie)", "promo_d", "",
       "the promoted link javascript: is not an http or https address", true},
      {"promo_e,market://details?id=com.other.game", "promo_e", "",
       "the promoted link market://details is not", true},
      // Taken as it stands: the file's line break belongs to the link, which then is not one.
      {"promo_f," + web + "\n", "promo_f", "", "https://games.example.com holds characters", true},
      {",,", "", "", "the key is empty", false},
      {"xppoints," + web, "", "", "the key names a value of the player's profile", false},
      {"routesinfo10," + web, "", "", "names a value of the player's profile", false},
      {std::string("pro\x01mo,") + web, "", "", "the key holds control characters (\"pro\\x01mo\")",
       false},
      {"", "", "", "", false},                // empty: nothing, nothing said
      {"no comma at all", "", "", "", false}  // no comma: the same
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    kbtest::PromotionHost host;
    host.SetText({200, c.text});
    host.SetPicture({200, kbtest::EncodedPicture(68, 34), "image/png"});
    Visit v(host.Settings());
    v.Settle(c.picture ? 2 : 1, host);
    EXPECT_EQ(v.ad->variabila, c.key);
    EXPECT_EQ(v.ad->link_app, c.link);
    EXPECT_EQ(v.ad->textura != nullptr, c.picture);
    EXPECT_EQ(host.hits(), c.picture ? 2 : 1);
    const int warnings = v.log.Count("[warning] FutureAd:");
    if (c.warning.empty()) {
      EXPECT_EQ(warnings, 0);
    } else {
      EXPECT_EQ(warnings, 1);
      EXPECT_TRUE(v.log.Contains(c.warning)) << ::testing::PrintToString(v.log.lines());
    }
    // Whatever the link held past its scheme and host stays out of the log.
    EXPECT_FALSE(v.log.Contains("cookie"));
    EXPECT_FALSE(v.log.Contains("com.other.game"));
  }
}

struct PictureCase {
  const char* what;
  kbtest::PromotionHost::Answer answer;
  std::string warning;  // empty: the picture arrives
};

TEST(FutureAdPicture, OnlyAWholePngOrJpegOfASensibleSizeArrives) {
  const std::string png = kbtest::EncodedPicture(680, 340);
  const std::vector<PictureCase> cases = {
      {"png", {200, png, "image/png"}, ""},
      {"jpeg", {200, kbtest::EncodedPicture(680, 340, true), "image/jpeg"}, ""},
      {"an error status with a picture", {404, png, "image/png"}, "did not arrive (HTTP 404)"},
      {"a captive portal's page",
       {200, "<html><body>Sign in to the hotel network</body></html>", "text/html"},
       "neither a PNG nor a JPEG"},
      {"a cut-off download", {200, png.substr(0, png.size() / 2), "image/png"}, "stops short"},
      {"too wide", {200, kbtest::EncodedPicture(4096, 4), "image/png"}, "4096 x 4 pixels, outside"},
      {"too large",
       {200, std::string(FutureAd::kMaxPictureBytes + 1, 'x'), "image/png"},
       "did not arrive"},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.what);
    kbtest::PromotionHost host;
    host.SetText({200, "promo,https://games.example.com"});
    host.SetPicture(c.answer);
    Visit v(host.Settings());
    v.Settle(2, host);
    EXPECT_EQ(v.ad->variabila, "promo");  // the key came; only the picture decides
    if (c.warning.empty()) {
      ASSERT_NE(v.ad->textura, nullptr);
      EXPECT_EQ(v.ad->textura->width(), 680);
      EXPECT_EQ(v.ad->textura->height(), 340);
      EXPECT_EQ(v.log.Count("[warning]"), 0);
    } else {
      EXPECT_EQ(v.ad->textura, nullptr);
      EXPECT_TRUE(v.log.Contains(c.warning)) << ::testing::PrintToString(v.log.lines());
    }
  }
}

TEST(FutureAdNetwork, WithoutNetworkOrAHostThereIsNoPromotionAndNothingIsSaid) {
  engine::ServiceSettings offline = kbtest::ScriptedAdSettings();
  offline.promotion.textUrl = kbtest::UnusedLoopbackUrl();
  offline.promotion.imageUrl = kbtest::UnusedLoopbackUrl();
  Visit v(offline);
  for (int i = 0; i < 30; ++i) v.engine.Tick(1.0 / 30);
  EXPECT_TRUE(v.ad->variabila.empty());
  EXPECT_EQ(v.ad->textura, nullptr);
  EXPECT_EQ(v.log.Count("FutureAd"), 0);

  // No promotion host in the settings (the default): nothing is asked at all.
  kbtest::PromotionHost host;
  engine::ServiceSettings none = kbtest::ScriptedAdSettings();
  Visit quiet(none);
  for (int i = 0; i < 10; ++i) quiet.engine.Tick(1.0 / 30);
  EXPECT_EQ(host.hits(), 0);
  EXPECT_TRUE(quiet.ad->variabila.empty());
}

TEST(WebPicture, FormatsAreKnownByTheirFirstBytes) {
  EXPECT_EQ(engine::PictureFormat(kbtest::EncodedPicture(2, 2)), "PNG");
  EXPECT_EQ(engine::PictureFormat(kbtest::EncodedPicture(8, 8, true)), "JPEG");
  EXPECT_EQ(engine::PictureFormat("GIF89a"), "");
  std::string why;
  EXPECT_FALSE(engine::DecodeWebPicture(kbtest::EncodedPicture(64, 64), {100, 64, 64}, why));
  EXPECT_NE(why.find("more than the 100"), std::string::npos) << why;
}

// A PNG whose chunk claims more bytes than the file has is refused before it is decoded (the
// decoder would set aside a buffer of the claimed size first).
TEST(WebPicture, AChunkLongerThanThePictureIsRefused) {
  std::string png = kbtest::EncodedPicture(2, 2);
  const std::string claim("\x7f\xff\x00\x00IDATxxxx", 12);
  png.insert(png.size() - 12, claim);  // before the end chunk, which stays last
  std::string why;
  EXPECT_FALSE(engine::DecodeWebPicture(png, {}, why));
  EXPECT_NE(why.find("claims 2147418112 bytes, more than the picture has"), std::string::npos)
      << why;
  EXPECT_TRUE(engine::DecodeWebPicture(kbtest::EncodedPicture(2, 2), {}, why)) << why;
}

// A JPEG Huffman table with more codes than a table holds (the decoder would write past its
// tables) is refused before it is decoded.
TEST(WebPicture, AHuffmanTableWithMoreThan256CodesIsRefused) {
  std::string jpeg = kbtest::EncodedPicture(8, 8, true);
  std::string table("\xff\xc4\x10\x03\x00", 5);  // 4099 bytes: class 0, table 0
  table += std::string(16, '\xff');              // 16 x 255 codes
  table += std::string(16 * 255, '\x01');
  jpeg.insert(2, table);  // right after the start of image
  std::string why;
  EXPECT_FALSE(engine::DecodeWebPicture(jpeg, {}, why));
  EXPECT_NE(why.find("with 4080 codes, more than a table holds (256)"), std::string::npos) << why;
  EXPECT_TRUE(engine::DecodeWebPicture(kbtest::EncodedPicture(8, 8, true), {}, why)) << why;
}

// Every key the profile writes, read back from the store's file, is one the promotion may not
// name: a key added to Level without being listed fails here.
TEST(ProfileKeys, EveryKeyLevelWritesIsAProfileKey) {
  kbtest::TempDir dir;
  const std::string file = dir / "profile.sqlite";
  {
    engine::Engine e;
    e.AddModule<engine::PreferenceStore>(file);
    using game::Level;
    Level::SetVehicle(1), Level::SetFirstTime(1), Level::SetGameRated(1), Level::SetTotalXP(1);
    Level::SetDeviceRange(1), Level::SetTotalDistance(1), Level::SetTotalTime(1);
    Level::SetRoutesInfo(12, 9, 1), Level::SetPurchasedVehicle(19, 1), Level::SetGear(1);
    Level::SetSpeed(1), Level::SetGuidance(1), Level::SetAutoStartEngine(1);
    Level::SetDrivingMode(1), Level::SetSensitivity(1), Level::SetFbLogin(1);
    Level::SetFbLiked(1), Level::SetPlayTimes(1), Level::SetSetDrivingPopup(1);
    Level::SetFbShareUnlockVehicle(1), Level::SetLevel(1), Level::SetGoogleLogin(1);
    Level::SetFbScoreShared(1), Level::SetFbShared(1), Level::SetGooglePlusone(1);
    Level::SetMultiplayerUsername("x");
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* rows = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &rows, nullptr), SQLITE_OK);
  int keys = 0;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
    EXPECT_TRUE(game::IsProfileKey(key)) << key;
    ++keys;
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  EXPECT_EQ(keys, 26);
  for (const char* other : {"Ads_Unlock_Car", "select_age"}) EXPECT_TRUE(game::IsProfileKey(other));
  EXPECT_FALSE(game::IsProfileKey("promo_bus_game"));
}

}  // namespace
