#pragma once
// The assets that Resources::Load returns. Each is loaded once from the asset tree and
// shared; UnloadUnusedAssets drops those that nothing else holds.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/assets/json.h"
#include "engine/core/math.h"

namespace engine {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& path() const { return path_; }

 private:
  friend class AssetDatabase;
  std::string path_;
};

// A text file of the asset tree ("MapsTXT/map3").
class TextAsset : public Asset {
 public:
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Pixels decoded from a PNG, RGBA 8 bits per channel, first row at the top. The renderer
// uploads it on first use.
class Texture : public Asset {
 public:
  Texture(int width, int height, std::vector<std::uint8_t> rgba)
      : width_(width), height_(height), pixels_(std::move(rgba)) {}
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  Color GetPixel(int x, int y) const;

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};

// 16-bit PCM from a WAV file, interleaved channels.
class AudioClip : public Asset {
 public:
  AudioClip(int channels, int sampleRate, std::vector<std::int16_t> samples)
      : channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {}
  int channels() const { return channels_; }
  int frequency() const { return sampleRate_; }
  const std::vector<std::int16_t>& samples() const { return samples_; }
  float length() const {
    return sampleRate_ > 0 && channels_ > 0
               ? static_cast<float>(samples_.size()) / static_cast<float>(channels_ * sampleRate_)
               : 0.0f;
  }

 private:
  int channels_, sampleRate_;
  std::vector<std::int16_t> samples_;
};

// A material: shader name, colour, main texture and named properties. Renderers may change
// a material at run time; code that wants its own copy clones it first.
class Material : public Asset {
 public:
  using Property = std::variant<float, Color, Mat4, std::shared_ptr<Texture>>;

  std::string shader = "standard";
  Color color = Color::White();
  std::shared_ptr<Texture> mainTexture;
  std::map<std::string, Property> properties;

  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
  void SetFloat(const std::string& name, float v) { properties[name] = v; }
  void SetColor(const std::string& name, Color c) { properties[name] = c; }
  void SetMatrix(const std::string& name, const Mat4& m) { properties[name] = m; }
  void SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
    properties[name] = std::move(t);
  }
  float GetFloat(const std::string& name, float fallback = 0) const;
  Color GetColor(const std::string& name, Color fallback = Color::White()) const;
  bool HasProperty(const std::string& name) const { return properties.count(name) > 0; }
  // Removes the texture property `name` if it still holds `t` (a render target being freed),
  // leaving whatever else was set there since.
  void ForgetTexture(const std::string& name, const std::shared_ptr<Texture>& t);
};

}  // namespace engine
