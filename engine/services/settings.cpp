#include "engine/services/settings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/assets/json.h"
#include "engine/core/log.h"
#include "engine/platform/url_opener.h"

namespace engine {
namespace {

bool IsUrlSafe(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

bool IsLowerHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

enum class Kind { SdkKey, AdUnit, Url, Fraction, Latency };

struct Entry {
  const char* path;
  Kind kind;
  std::string* text = nullptr;
  double* number = nullptr;
};

std::vector<Entry> EntriesOf(ServiceSettings& s) {
  return {
      {"ads.sdkKey", Kind::SdkKey, &s.adSdkKey},
      {"ads.adUnits.appOpen", Kind::AdUnit, &s.adUnits.appOpen},
      {"ads.adUnits.interstitial", Kind::AdUnit, &s.adUnits.interstitial},
      {"ads.adUnits.rewarded", Kind::AdUnit, &s.adUnits.rewarded},
      {"ads.adUnits.banner", Kind::AdUnit, &s.adUnits.banner},
      {"ads.adUnits.mrec", Kind::AdUnit, &s.adUnits.mrec},
      {"ads.house.fillRate", Kind::Fraction, nullptr, &s.houseAds.fillRate},
      {"ads.house.loadLatencySeconds", Kind::Latency, nullptr, &s.houseAds.loadLatencySeconds},
      {"analytics.collectorUrl", Kind::Url, &s.analyticsCollectorUrl},
      {"remoteConfig.url", Kind::Url, &s.remoteConfigUrl},
      {"links.shareFirstNetwork", Kind::Url, &s.links.shareFirstNetwork},
      {"links.shareSecondNetwork", Kind::Url, &s.links.shareSecondNetwork},
      {"links.videoChannel", Kind::Url, &s.links.videoChannel},
      {"links.privacyPolicy", Kind::Url, &s.links.privacyPolicy},
      {"promotion.textUrl", Kind::Url, &s.promotion.textUrl},
      {"promotion.imageUrl", Kind::Url, &s.promotion.imageUrl},
  };
}

// Why a non-empty key is not a valid SDK key, without repeating the key.
std::string SdkKeyProblem(std::string_view key) {
  std::string why = "expected 86 characters, each a letter, a digit, '-' or '_'";
  if (key.size() != 86) return why + "; found " + std::to_string(key.size()) + " characters";
  const auto bad = std::find_if_not(key.begin(), key.end(), IsUrlSafe);
  return why + "; character " + std::to_string(bad - key.begin() + 1) + " is not one of them";
}

std::string AdUnitProblem(std::string_view id) {
  std::string why = "expected 16 lowercase hexadecimal digits";
  if (id.size() != 16) return why + "; found " + std::to_string(id.size()) + " characters";
  const auto bad = std::find_if_not(id.begin(), id.end(), IsLowerHex);
  return why + "; character " + std::to_string(bad - id.begin() + 1) + " is not one";
}

std::string UrlProblem(std::string_view url) {
  std::string lower(url.substr(0, 8));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!lower.starts_with("http://") && !lower.starts_with("https://"))
    return "expected an address beginning with http:// or https://";
  const bool hasBadChar = std::any_of(url.begin(), url.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= 0x20 || b >= 0x7f;
  });
  if (hasBadChar) return "the address has a space or a control character (percent-encode them)";
  return "the address has no host";
}

class Reader {
 public:
  Reader(ServiceSettings& settings, const std::string& source, std::vector<std::string>& problems)
      : entries_(EntriesOf(settings)), source_(source), problems_(problems) {}

  void Visit(const Json& object, const std::string& prefix) {
    for (const auto& [key, value] : object.items()) {
      const std::string path = prefix.empty() ? key : prefix + "." + key;
      if (const Entry* e = Find(path)) {
        Read(*e, value);
      } else if (IsSection(path)) {
        if (value.is_object())
          Visit(value, path);
        else
          Problem(path, "expected an object, found " + std::string(value.type_name()));
      } else {
        Problem(path, "unknown entry; ignored");
      }
    }
  }

 private:
  const Entry* Find(const std::string& path) const {
    for (const Entry& e : entries_)
      if (path == e.path) return &e;
    return nullptr;
  }
  bool IsSection(const std::string& path) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
      return std::string_view(e.path).starts_with(path + ".");
    });
  }
  void Problem(const std::string& path, const std::string& why) {
    problems_.push_back(source_ + ": " + path + ": " + why);
  }

  void Read(const Entry& e, const Json& value) {
    if (e.text) {
      if (!value.is_string()) {
        Problem(e.path, "expected a string, found " + std::string(value.type_name()) + Off(e));
        return;
      }
      const std::string text = value.get<std::string>();
      if (!text.empty()) {
        std::string why;
        if (e.kind == Kind::SdkKey && !IsValidAdSdkKey(text)) why = SdkKeyProblem(text);
        if (e.kind == Kind::AdUnit && !IsValidAdUnitId(text)) why = AdUnitProblem(text);
        if (e.kind == Kind::Url && !IsFetchableUrl(text)) why = UrlProblem(text);
        if (!why.empty()) {
          Problem(e.path, why + Off(e));
          return;
        }
      }
      *e.text = text;
      return;
    }
    const double high = e.kind == Kind::Fraction ? 1.0 : 60.0;
    if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > high) {
      const std::string found = value.is_number() ? value.dump() : std::string(value.type_name());
      Problem(e.path, "expected a number from 0 to " + Json(high).dump() + ", found " + found +
                          "; using " + Json(*e.number).dump());
      return;
    }
    *e.number = value.get<double>();
  }

  static std::string Off(const Entry& e) {
    switch (e.kind) {
      case Kind::SdkKey:
        return "; adverts stay off";
      case Kind::AdUnit:
        return "; this advert format stays off";
      default:
        return "; it stays off";
    }
  }

  std::vector<Entry> entries_;
  const std::string& source_;
  std::vector<std::string>& problems_;
};

// 1-based line and column of a byte offset.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

}  // namespace

bool IsValidAdSdkKey(std::string_view key) {
  return key.size() == 86 && std::all_of(key.begin(), key.end(), IsUrlSafe);
}

bool IsValidAdUnitId(std::string_view id) {
  return id.size() == 16 && std::all_of(id.begin(), id.end(), IsLowerHex);
}

bool IsFetchableUrl(std::string_view url) {
  return IsOpenableUrl(url);
}

std::string MaskSecret(std::string_view secret) {
  const std::string length = " (" + std::to_string(secret.size()) + " characters)";
  if (secret.size() < 12) return "****" + length;
  return std::string(secret.substr(0, 4)) + "..." + std::string(secret.substr(secret.size() - 2)) +
         length;
}

std::string UrlForLog(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return "(not a web address)";
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
  return EscapeForLog(std::string(url.substr(0, scheme + 3)) + std::string(rest));
}

ServiceSettings ParseServiceSettings(std::string_view text, const std::string& source,
                                     std::vector<std::string>& problems) {
  ServiceSettings settings;
  Json root;
  try {
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::parse_error& e) {
    const auto [line, column] = LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
    std::string what = e.what();
    if (const size_t colon = what.find(": "); colon != std::string::npos)
      what = what.substr(colon + 2);
    problems.push_back(source + ":" + std::to_string(line) + ":" + std::to_string(column) +
                       ": not valid JSON (" + what + "); using the default settings");
    return settings;
  } catch (const Json::out_of_range& e) {
    // A number too large for a double ("1e999"): the reader names the number, not its place,
    // so the place is where that number first stands in the text.
    std::string what = e.what();
    if (const size_t bracket = what.find("] "); bracket != std::string::npos)
      what = what.substr(bracket + 2);
    std::string at;
    const size_t open = what.find('\''), close = what.rfind('\'');
    if (open != std::string::npos && close > open) {
      const size_t pos = text.find(what.substr(open + 1, close - open - 1));
      if (pos != std::string_view::npos) {
        const auto [line, column] = LineAndColumn(text, pos);
        at = ":" + std::to_string(line) + ":" + std::to_string(column);
      }
    }
    problems.push_back(source + at + ": not valid JSON (" + EscapeForLog(what) +
                       "); using the default settings");
    return settings;
  }
  if (!root.is_object()) {
    problems.push_back(source + ": expected a JSON object at the top, found " +
                       std::string(root.type_name()) + "; using the default settings");
    return settings;
  }
  Reader(settings, source, problems).Visit(root, "");
  return settings;
}

ServiceSettings LoadServiceSettings(const std::string& path, bool mustExist) {
  Log::Debug("asset read: " + path);  // as the asset database names its reads
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (mustExist)
      Log::Errorf("settings: cannot read '{}'; using the default settings", path);
    else
      Log::Infof("settings: no file at '{}'; using the default settings", path);
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<std::string> problems;
  ServiceSettings settings = ParseServiceSettings(text.str(), path, problems);
  for (const std::string& p : problems) Log::Error("settings: " + p);
  return settings;
}

std::string DescribeServiceSettings(const ServiceSettings& s) {
  auto url = [](const std::string& u) { return u.empty() ? std::string("off") : UrlForLog(u); };
  const AdUnitIds& u = s.adUnits;
  const int units = !u.appOpen.empty() + !u.interstitial.empty() + !u.rewarded.empty() +
                    !u.banner.empty() + !u.mrec.empty();
  return "services: adverts " +
         (s.adSdkKey.empty()
              ? std::string("off (no SDK key)")
              : "key " + MaskSecret(s.adSdkKey) + ", " + std::to_string(units) + " of 5 ad units") +
         "; analytics collector " + url(s.analyticsCollectorUrl) + "; remote configuration " +
         url(s.remoteConfigUrl);
}

}  // namespace engine
