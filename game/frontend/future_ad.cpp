#include "game/frontend/future_ad.h"

#include <cctype>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/url_opener.h"
#include "engine/services/services_module.h"
#include "engine/services/web_picture.h"
#include "game/profile/profile_keys.h"

namespace game {

KB_COMPONENT(FutureAd)

namespace {

constexpr const char* kWho = "FutureAd: ";
constexpr size_t kKeyShown = 40;  // characters of a refused key shown in the log

// Scheme and host of a link, for the log: paths and queries may carry tokens.
std::string LinkForLog(std::string_view link) {
  if (link.find("://") != std::string_view::npos) return engine::UrlForLog(link);
  const size_t colon = link.find(':');
  return colon == std::string_view::npos ? "(no scheme)"
                                         : engine::EscapeForLog(link.substr(0, colon + 1));
}

bool IsWebScheme(std::string_view link) {
  std::string head(link.substr(0, 8));
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head.starts_with("http://") || head.starts_with("https://");
}

// A request's answer, handed from the web worker's callback to the waiting routine.
using Answer = std::shared_ptr<std::optional<engine::HttpResponse>>;

Answer Fetch(engine::HttpClient& http, const std::string& url, size_t maxBytes) {
  auto answer = std::make_shared<std::optional<engine::HttpResponse>>();
  engine::HttpRequest request;
  request.url = url;
  request.maxResponseBytes = maxBytes;
  http.Send(std::move(request), [answer](const engine::HttpResponse& r) { *answer = r; });
  return answer;
}

}  // namespace

std::vector<std::string> FutureAd::Split(std::string_view text) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    fields.emplace_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

std::string FutureAd::KeyProblem(std::string_view key) {
  if (key.empty()) return "the key is empty";
  for (const char c : key)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return "the key holds control characters";
  if (IsProfileKey(key)) return "the key names a value of the player's profile";
  return {};
}

void FutureAd::Awake() {
  const engine::ServicesModule* services = engine::CurrentServices();
  if (!services) return;
  const engine::PromotionUrls& urls = services->settings().promotion;
  if (urls.textUrl.empty()) return;  // no promotion host in the settings
  StartRoutine(Download(urls.textUrl, urls.imageUrl));
}

bool FutureAd::TakeText(std::string_view text) {
  if (text.empty()) return false;
  const std::vector<std::string> fields = Split(text);
  if (fields.size() < 2) return false;
  // Field 1 the key, field 2 the link, as they stand; further fields are ignored.
  if (const std::string why = KeyProblem(fields[0]); !why.empty()) {
    engine::Log::Warning(std::string(kWho) + "the promotion is ignored: " + why + " (\"" +
                         engine::EscapeForLog(std::string_view(fields[0]).substr(0, kKeyShown)) +
                         "\")");
    return false;
  }
  variabila = fields[0];
  const std::string& link = fields[1];
  if (link.empty() || engine::IsOpenableUrl(link)) {
    link_app = link;
  } else {
    engine::Log::Warning(std::string(kWho) + "the promoted link " + LinkForLog(link) +
                         (IsWebScheme(link)
                              ? " holds characters a web address cannot (spaces, control "
                                "characters or a line break); it will not be opened"
                              : " is not an http or https address; it will not be opened"));
  }
  return true;
}

engine::Routine FutureAd::Download(std::string textUrl, std::string imageUrl) {
  engine::ServicesModule* services = engine::CurrentServices();
  if (!services) co_return;
  const Answer text = Fetch(services->http(), textUrl, kMaxTextBytes);
  while (!text->has_value()) co_await engine::NextFrame{};
  // A network failure, an empty text or one without a comma: no promotion, nothing said.
  if (!(*text)->ok() || !TakeText((*text)->body)) co_return;
  if (imageUrl.empty()) co_return;

  services = engine::CurrentServices();
  if (!services) co_return;
  const Answer image = Fetch(services->http(), imageUrl, kMaxPictureBytes);
  while (!image->has_value()) co_await engine::NextFrame{};
  const engine::HttpResponse& r = **image;
  if (!r.ok()) {
    engine::Log::Warning(std::string(kWho) + "the promotion picture did not arrive (" +
                         r.Describe() + "); no promotion in this visit");
    co_return;
  }
  std::string why;
  const engine::PictureLimits limits{kMaxPictureBytes, kMaxPictureSide, kMaxPictureSide};
  auto picture = engine::DecodeWebPicture(r.body, limits, why);
  if (!picture) {
    engine::Log::Warning(std::string(kWho) + "the promotion picture from " +
                         engine::UrlForLog(imageUrl) + " is dropped: " + why);
    co_return;
  }
  textura = std::move(picture);
}

}  // namespace game
