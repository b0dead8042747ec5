#pragma once
// A picture: a sprite of an atlas (atlas path and sprite name), or a whole texture, tinted by
// color. Sliced sprites keep their atlas borders at borderScale canvas units per pixel and
// stretch the middle. With neither an atlas sprite nor a texture it is a plain rectangle in
// its colour (bars, fades, full-screen blacks).
//
//   {"type": "UiSprite", "atlas": "UI/hud", "sprite": "pedal_gas", "size": [140, 200]}
#include <memory>
#include <string>

#include "engine/ui/sprite_atlas.h"
#include "engine/ui/widget.h"

namespace engine {

enum class SpriteType { Simple, Sliced };

template <>
struct EnumNames<SpriteType> {
  static const std::vector<std::string_view>& names() {
    static const std::vector<std::string_view> n = {"Simple", "Sliced"};
    return n;
  }
};

class UiSprite : public Widget {
 public:
  std::string atlas;
  std::string sprite;
  AssetRef<Texture> texture;
  SpriteType type = SpriteType::Simple;
  float borderScale = 1;

  template <class F>
  static void Reflect(F& f) {
    Widget::Reflect(f);
    f.Field("atlas", &UiSprite::atlas);
    f.Field("sprite", &UiSprite::sprite);
    f.Field("texture", &UiSprite::texture);
    f.Field("type", &UiSprite::type);
    f.Field("borderScale", &UiSprite::borderScale);
  }

  // From code: a sprite of an atlas already at hand, or a texture.
  void SetSprite(std::shared_ptr<SpriteAtlas> atlasObject, std::string name);
  void SetTexture(std::shared_ptr<Texture> t);

  void Draw(QuadBuilder& out) const override;
  bool DrawKey(DrawKeyWriter& key) const override;

 private:
  // The atlas behind the atlas path, loaded on first use and again when the path changes.
  mutable std::shared_ptr<SpriteAtlas> atlas_;
  mutable std::string loadedPath_;
  mutable std::string warnedFor_;
};

// A whole texture (a downloaded picture, a render), with a sub-rectangle of it in texture
// coordinates (x, y, width, height).
class UiTexture : public Widget {
 public:
  AssetRef<Texture> texture;
  Vec4 uvRect{0, 0, 1, 1};

  template <class F>
  static void Reflect(F& f) {
    Widget::Reflect(f);
    f.Field("texture", &UiTexture::texture);
    f.Field("uvRect", &UiTexture::uvRect);
  }

  void SetTexture(std::shared_ptr<Texture> t);
  void Draw(QuadBuilder& out) const override;
  bool DrawKey(DrawKeyWriter& key) const override;
};

}  // namespace engine
