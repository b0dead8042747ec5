#pragma once
// Pictures downloaded from the web, decoded only when they are what they claim: a whole PNG
// or JPEG (a PNG ends with its end chunk, a JPEG with its end-of-image marker, so a cut-off
// download is refused) within a size in bytes and in pixels. A captive portal's page, an
// error page or a truncated file is refused with the reason.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset.h"

namespace engine {

struct PictureLimits {
  std::size_t maxBytes = 2 << 20;
  int maxWidth = 2048;
  int maxHeight = 2048;
};

// "PNG", "JPEG", or empty when the bytes begin as neither.
std::string_view PictureFormat(std::string_view bytes);
// The picture as RGBA, first row at the top; null with the reason in why.
std::shared_ptr<Texture> DecodeWebPicture(std::string_view bytes, const PictureLimits& limits,
                                          std::string& why);

}  // namespace engine
