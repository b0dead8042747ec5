#include "engine/services/web_picture.h"

#include <stb/stb_image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
// The zero-length IEND chunk that closes every PNG: length, type and CRC.
constexpr std::string_view kPngEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
constexpr std::string_view kJpegStart("\xff\xd8\xff", 3);
constexpr std::string_view kJpegEnd("\xff\xd9", 2);

// Every chunk of a PNG lies inside the bytes. The decoder sizes its buffer by the length a
// chunk claims before it reads the chunk, so a few bytes claiming a 2 GB chunk would have it
// ask for 2 GB; such a file is refused here.
bool PngChunksFit(std::string_view bytes, std::string& why) {
  size_t at = kPngSignature.size();
  while (at < bytes.size()) {
    if (bytes.size() - at < 12) {
      why = "a PNG whose last chunk is cut short (byte " + std::to_string(at) + ")";
      return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    const std::uint32_t length = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                 (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
    if (length > bytes.size() - at - 12) {
      why = "a PNG with a chunk at byte " + std::to_string(at) + " that claims " +
            std::to_string(length) + " bytes, more than the picture has";
      return false;
    }
    at += 12 + length;
  }
  return true;
}

}  // namespace

std::string_view PictureFormat(std::string_view bytes) {
  if (bytes.starts_with(kPngSignature)) return "PNG";
  if (bytes.starts_with(kJpegStart)) return "JPEG";
  return {};
}

std::shared_ptr<Texture> DecodeWebPicture(std::string_view bytes, const PictureLimits& limits,
                                          std::string& why) {
  if (bytes.size() > limits.maxBytes) {
    why = std::to_string(bytes.size()) + " bytes, more than the " +
          std::to_string(limits.maxBytes) + " a picture may have";
    return nullptr;
  }
  const std::string_view format = PictureFormat(bytes);
  if (format.empty()) {
    why = "neither a PNG nor a JPEG (" + std::to_string(bytes.size()) + " bytes)";
    return nullptr;
  }
  const bool whole = format == "PNG" ? bytes.ends_with(kPngEnd) : bytes.ends_with(kJpegEnd);
  if (!whole) {
    why = "a " + std::string(format) + " that stops short of its end (cut off in transfer?)";
    return nullptr;
  }
  if (format == "PNG" && !PngChunksFit(bytes, why)) return nullptr;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, n = 0;
  if (!stbi_info_from_memory(data, size, &w, &h, &n)) {
    why = "an unreadable " + std::string(format) + ": " + stbi_failure_reason();
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight) {
    why = std::to_string(w) + " x " + std::to_string(h) + " pixels, outside 1 x 1 to " +
          std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight);
    return nullptr;
  }
  stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &n, 4);
  if (!pixels) {
    why = "an unreadable " + std::string(format) + ": " + stbi_failure_reason();
    return nullptr;
  }
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return std::make_shared<Texture>(w, h, std::move(rgba));
}

}  // namespace engine
