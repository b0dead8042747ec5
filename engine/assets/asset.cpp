#include "engine/assets/asset.h"

namespace engine {

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const size_t i =
      (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f,
          pixels_[i + 3] / 255.0f};
}

void Material::ForgetTexture(const std::string& name, const std::shared_ptr<Texture>& t) {
  const auto it = properties.find(name);
  if (it == properties.end()) return;
  if (const auto* held = std::get_if<std::shared_ptr<Texture>>(&it->second); held && *held == t)
    properties.erase(it);
}

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = properties.find(name);
  if (it == properties.end()) return fallback;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

Color Material::GetColor(const std::string& name, Color fallback) const {
  auto it = properties.find(name);
  if (it == properties.end()) return fallback;
  if (const Color* c = std::get_if<Color>(&it->second)) return *c;
  return fallback;
}

}  // namespace engine
