#pragma once
// A planar mirror: whenever a camera is about to draw this object, the scene mirrored in the
// object's plane is rendered into a texture for that camera, and the texture, with the
// matrix that lays it onto the surface ("_ReflectionTex", "_ProjMatrix"), goes to the
// object's materials that show it. Each viewing camera has its own hidden reflection camera;
// the texture is shared. No mirror renders while another mirror's reflection is rendering.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "game/names/layers.h"

namespace game {

class MirrorReflection : public engine::Component {
 public:
  // The layer a reflection never shows: the reflecting surfaces themselves.
  static constexpr int kNeverReflected = layers::kReflecting;

  bool m_DisablePixelLights = true;       // point and spot lights off while the reflection renders
  int m_TextureSize = 512;                // edge of the square reflection texture, pixels
  float m_clipPlaneOffset = 0.07f;        // the clip plane pushed along the normal
  bool m_NormalsFromMesh = false;         // the mesh's first normal, not the object's up direction
  bool m_BaseClipOffsetFromMesh = false;  // add the distance to the mesh's first vertex
  bool m_BaseClipOffsetFromMeshInverted = false;  // subtract it instead
  int m_ReflectLayers = -1;                       // layers shown (kNeverReflected never is)
  // Render only the part of the view the surface covers: a small mirror then gets every
  // texel of its texture, and its reflection draws only what can be seen in it.
  bool m_CropToSurface = false;
  // How far the reflection shows things, metres (0: as far as the view does); beyond a
  // hundred metres or so a small mirror shows them a few texels wide.
  float m_MaxDistance = 0;
  // Also hand the texture and matrix over as global shader inputs: every surface that shows
  // a reflection and sets none of its own then shows this one (the roads round the bus).
  bool m_HandOverGlobally = false;

  // Worked out at each render.
  engine::Vec4 reflectionPlane{0, 1, 0, 0};  // (normal, distance) of the last render
  engine::Vec3 m_calculatedNormal{0, 0, 0};  // the mesh normal in world space
  float m_finalClipPlaneOffset = 0;          // the clip offset in use

  // The hidden reflection camera of each viewing camera (by the viewing camera's id), and
  // the texture they render into. A viewing camera's entry goes with it.
  struct ReflectionCamera {
    engine::Ref<engine::Camera> viewer, camera;
  };
  const std::map<std::uint64_t, ReflectionCamera>& reflectionCameras() const {
    return m_ReflectionCameras;
  }
  const std::shared_ptr<engine::RenderTexture>& reflectionTexture() const {
    return m_ReflectionTexture;
  }

  void OnWillRenderObject() override;
  void OnDisable() override;

  template <class F>
  static void Reflect(F& f) {
    f.Field("m_DisablePixelLights", &MirrorReflection::m_DisablePixelLights);
    f.Field("m_TextureSize", &MirrorReflection::m_TextureSize);
    f.Field("m_clipPlaneOffset", &MirrorReflection::m_clipPlaneOffset);
    f.Field("m_NormalsFromMesh", &MirrorReflection::m_NormalsFromMesh);
    f.Field("m_BaseClipOffsetFromMesh", &MirrorReflection::m_BaseClipOffsetFromMesh);
    f.Field("m_BaseClipOffsetFromMeshInverted",
            &MirrorReflection::m_BaseClipOffsetFromMeshInverted);
    f.Field("m_ReflectLayers", &MirrorReflection::m_ReflectLayers);
    f.Field("m_CropToSurface", &MirrorReflection::m_CropToSurface);
    f.Field("m_MaxDistance", &MirrorReflection::m_MaxDistance);
    f.Field("m_HandOverGlobally", &MirrorReflection::m_HandOverGlobally);
  }

 private:
  // The texture (made again when m_TextureSize changed) and the reflection camera of cam.
  engine::Camera& MirrorObjects(engine::Camera& cam);
  // The normal and clip offset of this render, from the mesh where asked and possible.
  void PlaneFromMesh(engine::Vec3& normal, float& offset);
  // With m_CropToSurface, the window (in the view's -1..1 coordinates) that the surface
  // covers, blown up to the whole texture; identity when it cannot be cropped.
  engine::Mat4 CropWindow(const engine::Camera& cam) const;
  void HandOver(const engine::Mat4& viewProjection);
  std::uint64_t Id();

  std::map<std::uint64_t, ReflectionCamera> m_ReflectionCameras;
  std::shared_ptr<engine::RenderTexture> m_ReflectionTexture;
  int m_OldReflectionTextureSize = 0;
  std::uint64_t id_ = 0;
  bool warnedSize_ = false;
};

}  // namespace game
