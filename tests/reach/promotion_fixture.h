#pragma once
// A loopback promotion host for the cross-promotion tests: it serves the text at /ad.txt and
// the picture at /picture, each with the status and body the test sets, and counts requests.
#include <mutex>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/services/settings.h"
#include "tests/services/service_test_support.h"
#include "tests/support/ad_settings.h"

namespace kbtest {

class PromotionHost {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    std::string type = "text/plain";
  };

  void SetText(Answer a) { Set(text_, std::move(a)); }
  void SetPicture(Answer a) { Set(picture_, std::move(a)); }
  int hits() const { return server_.hits(); }

  // Scripted adverts (none fills) and the promotion at this host.
  engine::ServiceSettings Settings() const {
    engine::ServiceSettings s = ScriptedAdSettings();
    s.promotion.textUrl = server_.url("/ad.txt");
    s.promotion.imageUrl = server_.url("/picture");
    return s;
  }

 private:
  void Set(Answer& slot, Answer a) {
    const std::lock_guard lock(mutex_);
    slot = std::move(a);
  }
  void Serve(const httplib::Request& q, httplib::Response& r) {
    const std::lock_guard lock(mutex_);
    const Answer& a = q.path == "/ad.txt" ? text_ : picture_;
    r.status = a.status;
    r.set_content(a.body, a.type);
  }

  std::mutex mutex_;
  Answer text_, picture_;
  LoopbackServer server_{[this](const httplib::Request& q, httplib::Response& r) { Serve(q, r); }};
};

// The bytes of a w × h picture in a PNG or a JPEG.
inline std::string EncodedPicture(int w, int h, bool jpeg = false) {
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<unsigned char>(i * 7);
  std::string out;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
  };
  if (jpeg)
    stbi_write_jpg_to_func(append, &out, w, h, 3, rgb.data(), 90);
  else
    stbi_write_png_to_func(append, &out, w, h, 3, rgb.data(), w * 3);
  return out;
}

}  // namespace kbtest
