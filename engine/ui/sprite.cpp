#include "engine/ui/sprite.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/draw_key.h"
#include "engine/ui/quad_builder.h"

namespace engine {

void UiSprite::SetSprite(std::shared_ptr<SpriteAtlas> atlasObject, std::string name) {
  atlas_ = std::move(atlasObject);
  atlas.clear();
  loadedPath_.clear();
  sprite = std::move(name);
  texture = {};
}

void UiSprite::SetTexture(std::shared_ptr<Texture> t) {
  texture.path = t ? t->path() : std::string();
  texture.asset = std::move(t);
  atlas_.reset();
  atlas.clear();
  sprite.clear();
}

void UiSprite::Draw(QuadBuilder& out) const {
  if (texture) {
    out.Textured(localRect(), texture.asset, {0, 0}, {1, 1}, color);
    return;
  }
  if (!atlas.empty() && atlas != loadedPath_) {
    loadedPath_ = atlas;
    atlas_ = SpriteAtlas::Load(atlas);
  }
  if (!atlas_) {
    if (atlas.empty() && sprite.empty()) out.Solid(localRect(), color);
    return;
  }
  const AtlasSprite* s = atlas_->Find(sprite);
  if (!s) {
    const std::string what = loadedPath_ + "/" + sprite;
    if (warnedFor_ != what) {
      warnedFor_ = what;
      Log::Warningf("UiSprite on '{}': the atlas '{}' has no sprite '{}'", object().name(),
                    loadedPath_, sprite);
    }
    return;
  }
  const Vec2 uvMin = atlas_->UvMin(*s), uvMax = atlas_->UvMax(*s);
  if (type == SpriteType::Sliced && s->border != Vec4(0)) {
    const Vec2 texel(1.0f / static_cast<float>(atlas_->texture()->width()),
                     1.0f / static_cast<float>(atlas_->texture()->height()));
    const Vec4 borderUv(s->border.x * texel.x, s->border.y * texel.y, s->border.z * texel.x,
                        s->border.w * texel.y);
    out.Sliced(localRect(), atlas_->texture(), uvMin, uvMax, borderUv, s->border * borderScale,
               color);
  } else {
    out.Textured(localRect(), atlas_->texture(), uvMin, uvMax, color);
  }
}

bool UiSprite::DrawKey(DrawKeyWriter& key) const {
  // The atlas object and the path it was loaded from stand for the atlas's pictures, which
  // do not change once loaded; a new path reloads in Draw.
  key.Add(texture.get()).Add(atlas).Add(loadedPath_).Add(atlas_.get()).Add(sprite);
  key.Add(type).Add(borderScale).Add(color);
  return true;
}

void UiTexture::SetTexture(std::shared_ptr<Texture> t) {
  texture.path = t ? t->path() : std::string();
  texture.asset = std::move(t);
}

void UiTexture::Draw(QuadBuilder& out) const {
  if (!texture) return;
  out.Textured(localRect(), texture.asset, {uvRect.x, uvRect.y},
               {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, color);
}

bool UiTexture::DrawKey(DrawKeyWriter& key) const {
  key.Add(texture.get()).Add(uvRect).Add(color);
  return true;
}

KB_COMPONENT(UiSprite)
KB_COMPONENT(UiTexture)

}  // namespace engine
