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

std::size_t Be16(std::string_view bytes, std::size_t at) {
  return (std::size_t{static_cast<unsigned char>(bytes[at])} << 8) |
         static_cast<unsigned char>(bytes[at + 1]);
}

// Every segment of a JPEG lies inside the bytes, and every Huffman table holds at most the 256
// codes a table has room for. The decoder fills its tables with as many codes as the counts
// say, so a table claiming more would write past them. The markers are found as the decoder
// finds them: segments by their lengths, and after a scan's header the first 0xFF that is
// neither padding (0xFF00) nor a restart marker.
bool JpegTablesFit(std::string_view bytes, std::string& why) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::size_t at = kJpegStart.size() - 1;  // the first marker after the start of image
  while (at + 1 < bytes.size()) {
    const unsigned char m = byte(at + 1);
    if (byte(at) != 0xff || m == 0xff || m == 0x00 || m == 0x01 || (m >= 0xd0 && m <= 0xd8)) {
      ++at;  // padding, a restart marker or a byte of no segment
      continue;
    }
    if (m == 0xd9) return true;  // end of image
    if (at + 4 > bytes.size()) break;
    const std::size_t length = Be16(bytes, at + 2);
    if (length < 2 || length > bytes.size() - at - 2) {
      why = "a JPEG with a segment at byte " + std::to_string(at) + " that claims " +
            std::to_string(length) + " bytes, more than the picture has";
      return false;
    }
    const std::size_t end = at + 2 + length;
    if (m == 0xc4) {
      for (std::size_t table = at + 4; table < end;) {
        if (end - table < 17) {
          why = "a JPEG Huffman table at byte " + std::to_string(table) + " cut short";
          return false;
        }
        std::size_t codes = 0;
        for (std::size_t i = 1; i <= 16; ++i) codes += byte(table + i);
        if (codes > 256 || codes > end - table - 17) {
          why = "a JPEG Huffman table at byte " + std::to_string(table) + " with " +
                std::to_string(codes) + " codes, more than " +
                (codes > 256 ? "a table holds (256)" : "its segment has");
          return false;
        }
        table += 17 + codes;
      }
    }
    at = end;
    if (m == 0xda) {  // entropy-coded data up to the next marker
      while (at + 1 < bytes.size() && !(byte(at) == 0xff && byte(at + 1) != 0x00 &&
                                        !(byte(at + 1) >= 0xd0 && byte(at + 1) <= 0xd7)))
        ++at;
    }
  }
  return true;  // the end is checked apart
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
  if (format == "PNG" ? !PngChunksFit(bytes, why) : !JpegTablesFit(bytes, why)) return nullptr;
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
