// The settings file: every entry read, each problem reported on its own line naming the
// file, the entry and why, and the defaults kept for what cannot be used.
#include "engine/services/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/services/service_test_support.h"

namespace {

using engine::ParseServiceSettings;
using engine::ServiceSettings;

const std::string kKey = std::string(80, 'a') + "B-_9zZ";  // 86 characters
const std::string kUnit = "0123456789abcdef";

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

TEST(SettingsTest, ReadsEveryEntry) {
  const std::string text = R"({
    "ads": {"sdkKey": )" + Quote(kKey) +
                           R"(,
            "adUnits": {"appOpen": "000000000000000a", "interstitial": "000000000000000b",
                        "rewarded": "000000000000000c", "banner": "000000000000000d",
                        "mrec": "000000000000000e"},
            "house": {"fillRate": 0.25, "loadLatencySeconds": 2}},
    "analytics": {"collectorUrl": "https://collect.example/batch"},
    "remoteConfig": {"url": "http://127.0.0.1:8080/config.json"},
    "links": {"shareFirstNetwork": "https://a.example/share", "shareSecondNetwork": "https://b.example/s",
              "videoChannel": "https://video.example/c", "privacyPolicy": "https://maker.example/privacy"},
    "promotion": {"textUrl": "https://promo.example/adandroid.txt", "imageUrl": "https://promo.example/game.jpg"}
  })";
  std::vector<std::string> problems;
  const ServiceSettings s = ParseServiceSettings(text, "settings.json", problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(s.adSdkKey, kKey);
  EXPECT_EQ(s.adUnits.appOpen, "000000000000000a");
  EXPECT_EQ(s.adUnits.interstitial, "000000000000000b");
  EXPECT_EQ(s.adUnits.rewarded, "000000000000000c");
  EXPECT_EQ(s.adUnits.banner, "000000000000000d");
  EXPECT_EQ(s.adUnits.mrec, "000000000000000e");
  EXPECT_DOUBLE_EQ(s.houseAds.fillRate, 0.25);
  EXPECT_DOUBLE_EQ(s.houseAds.loadLatencySeconds, 2);
  EXPECT_EQ(s.analyticsCollectorUrl, "https://collect.example/batch");
  EXPECT_EQ(s.remoteConfigUrl, "http://127.0.0.1:8080/config.json");
  EXPECT_EQ(s.links.shareFirstNetwork, "https://a.example/share");
  EXPECT_EQ(s.links.shareSecondNetwork, "https://b.example/s");
  EXPECT_EQ(s.links.videoChannel, "https://video.example/c");
  EXPECT_EQ(s.links.privacyPolicy, "https://maker.example/privacy");
  EXPECT_EQ(s.promotion.textUrl, "https://promo.example/adandroid.txt");
  EXPECT_EQ(s.promotion.imageUrl, "https://promo.example/game.jpg");
}

TEST(SettingsTest, EachBadEntryIsReportedAndKeepsItsDefault) {
  struct Case {
    std::string json;
    std::string expected;  // part of the one problem line
  };
  const std::string shortKey = kKey.substr(1);
  const std::string badCharKey = kKey.substr(1) + "+";
  const std::vector<Case> cases = {
      {R"({"ads": {"sdkKey": )" + Quote(shortKey) + "}}",
       "settings.json: ads.sdkKey: expected 86 characters, each a letter, a digit, '-' or '_'; "
       "found 85 characters; adverts stay off"},
      {R"({"ads": {"sdkKey": )" + Quote(badCharKey) + "}}", "character 86 is not one of them"},
      {R"({"ads": {"sdkKey": 12}})", "ads.sdkKey: expected a string, found number"},
      {R"({"ads": {"adUnits": {"banner": "0123456789ABCDEF"}}})",
       "ads.adUnits.banner: expected 16 lowercase hexadecimal digits; character 11 is not one; "
       "this advert format stays off"},
      {R"({"ads": {"adUnits": {"mrec": "0123"}}})", "found 4 characters"},
      {R"({"ads": {"house": {"fillRate": 1.5}}})",
       "ads.house.fillRate: expected a number from 0 to 1.0, found 1.5; using 1.0"},
      {R"({"ads": {"house": {"loadLatencySeconds": "slow"}}})",
       "ads.house.loadLatencySeconds: expected a number from 0 to 60.0, found string; using 0.5"},
      {R"({"remoteConfig": {"url": "file:///etc/passwd"}})",
       "remoteConfig.url: expected an address beginning with http:// or https://; it stays off"},
      {R"({"links": {"videoChannel": "https://video.example/a b"}})",
       "links.videoChannel: the address has a space or a control character"},
      {R"({"analytics": {"collectorUrl": "https://"}})", "the address has no host"},
      {R"({"analytics": []})", "analytics: expected an object, found array"},
      {R"({"adds": {}})", "adds: unknown entry; ignored"},
      {R"({"ads": {"adUnits": {"video": "0123456789abcdef"}}})",
       "ads.adUnits.video: unknown entry"},
  };
  const ServiceSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // A good entry beside the bad one is still read.
    const std::string text = c.json.substr(0, c.json.size() - 1) +
                             R"(, "promotion": {"textUrl": "https://promo.example/t"}})";
    std::vector<std::string> problems;
    const ServiceSettings s = ParseServiceSettings(text, "settings.json", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
    EXPECT_EQ(problems[0].find(shortKey.substr(0, 20)), std::string::npos) << "key in the clear";
    EXPECT_EQ(s.adSdkKey, defaults.adSdkKey);
    EXPECT_EQ(s.adUnits.banner, defaults.adUnits.banner);
    EXPECT_EQ(s.adUnits.mrec, defaults.adUnits.mrec);
    EXPECT_EQ(s.houseAds.fillRate, defaults.houseAds.fillRate);
    EXPECT_EQ(s.houseAds.loadLatencySeconds, defaults.houseAds.loadLatencySeconds);
    EXPECT_EQ(s.remoteConfigUrl, "");
    EXPECT_EQ(s.links.videoChannel, "");
    EXPECT_EQ(s.analyticsCollectorUrl, "");
    EXPECT_EQ(s.promotion.textUrl, "https://promo.example/t");
  }
}

TEST(SettingsTest, FileThatIsNotJsonIsReportedWithItsLineAndTheDefaultsAreUsed) {
  kbtest::TempDir dir;
  const std::string path = dir / "settings.json";
  std::ofstream(path) << "{\n  \"ads\": {\n    \"sdkKey\": \"x\",,\n  }\n}\n";
  engine::LogCapture log;
  const ServiceSettings s = engine::LoadServiceSettings(path, false);
  EXPECT_EQ(s.adSdkKey, "");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("[error] settings: " + path + ":3:"), std::string::npos)
      << log.lines()[0];
  EXPECT_TRUE(log.Contains("not valid JSON"));
  EXPECT_TRUE(log.Contains("using the default settings"));
}

TEST(SettingsTest, NumberTooLargeForTheReaderIsReportedWithItsPlaceAndTheDefaultsAreUsed) {
  std::vector<std::string> problems;
  const ServiceSettings s = engine::ParseServiceSettings(
      "{\"ads\": {\"sdkKey\": \"x\",\n  \"house\": {\"fillRate\": 2E1221}}}", "settings.json",
      problems);
  EXPECT_EQ(s.adSdkKey, "");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("settings.json:2:25: not valid JSON (number overflow"),
            std::string::npos)
      << problems[0];
  EXPECT_NE(problems[0].find("using the default settings"), std::string::npos) << problems[0];
}

TEST(SettingsTest, MissingFileGivesTheDefaultsLoudlyOnlyWhenItWasNamed) {
  kbtest::TempDir dir;
  {
    engine::LogCapture log;
    engine::LoadServiceSettings(dir / "settings.json", false);
    EXPECT_TRUE(log.Contains("[info] settings: no file at"));
  }
  engine::LogCapture log;
  engine::LoadServiceSettings(dir / "mine.json", true);
  EXPECT_TRUE(log.Contains("[error] settings: cannot read '" + (dir / "mine.json") + "'"));
}

TEST(SettingsTest, SecretsAndAddressesAreShortenedForTheLog) {
  EXPECT_EQ(engine::MaskSecret(kKey), "aaaa...zZ (86 characters)");
  EXPECT_EQ(engine::MaskSecret("short"), "**** (5 characters)");
  EXPECT_EQ(engine::UrlForLog("https://user:pw@collect.example:8443/v1?token=abc"),
            "https://collect.example:8443");
  ServiceSettings s;
  s.adSdkKey = kKey;
  const std::string line = engine::DescribeServiceSettings(s);
  EXPECT_EQ(line.find(kKey.substr(0, 10)), std::string::npos);
  EXPECT_NE(line.find("aaaa...zZ"), std::string::npos) << line;
}

}  // namespace
