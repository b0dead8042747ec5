#include "game/bus/mirror_reflection.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/mesh.h"
#include "engine/render/planar_reflection.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_catalog.h"

namespace game {

KB_COMPONENT(MirrorReflection)

namespace {

using engine::Camera;
using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

// Reflection textures larger than this are not worth their memory; smaller than the
// minimum show nothing recognisable.
constexpr int kMinTextureSize = 16;
constexpr int kMaxTextureSize = 4096;

// Names the mirror's texture and cameras; unique for the life of the process.
std::uint64_t NextMirrorId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

const engine::Mesh* MeshOf(const engine::Object& o) {
  const engine::MeshFilter* f = o.GetComponent<engine::MeshFilter>();
  const engine::Mesh* m = f ? f->mesh().get() : nullptr;
  return m && m->vertexCount() > 0 ? m : nullptr;
}

// The settings of the viewing camera that the reflection must share; what is further than
// maxDistance (when set) is left out.
void CopyCameraModes(const Camera& src, Camera& dest, float maxDistance) {
  dest.clearFlags = src.clearFlags;
  dest.backgroundColor = src.backgroundColor;
  if (src.clearFlags == engine::CameraClearFlags::Skybox) {
    const engine::Skybox* sky = src.object().GetComponent<engine::Skybox>();
    if (engine::Skybox* own = dest.object().GetComponent<engine::Skybox>()) {
      if (!sky || !sky->enabled() || !sky->material) {
        own->SetEnabled(false);
      } else {
        own->SetEnabled(true);
        own->SetMaterial(sky->material.asset);
      }
    }
  }
  dest.farClipPlane = src.farClipPlane;
  dest.nearClipPlane = src.nearClipPlane;
  dest.orthographic = src.orthographic;
  dest.fieldOfView = src.fieldOfView;
  dest.SetAspect(src.aspect());
  dest.orthographicSize = src.orthographicSize;
  // A reflection shows no more of the city than the view it is seen in.
  std::vector<float> distances(engine::kLayerCount);
  for (int layer = 0; layer < engine::kLayerCount; ++layer) {
    const float d = src.CullDistanceFor(layer);
    distances[static_cast<size_t>(layer)] = maxDistance > 0 ? std::min(d, maxDistance) : d;
  }
  dest.SetLayerCullDistances(distances);
}

}  // namespace

std::uint64_t MirrorReflection::Id() {
  if (id_ == 0) id_ = NextMirrorId();
  return id_;
}

void MirrorReflection::PlaneFromMesh(Vec3& normal, float& offset) {
  const engine::Transform& t = transform();
  const engine::Mesh* mesh = MeshOf(object());
  normal = t.up();
  if (m_NormalsFromMesh && mesh && !mesh->normals().empty()) {
    const Vec3 n = t.TransformDirection(mesh->normals().front());
    if (glm::length(n) > 1e-5f) {
      m_calculatedNormal = glm::normalize(n);
      normal = m_calculatedNormal;
    }
  }
  // Without a mesh there is no first vertex: the offset keeps its base value.
  offset = m_clipPlaneOffset;
  if (mesh && (m_BaseClipOffsetFromMesh || m_BaseClipOffsetFromMeshInverted)) {
    const float d = glm::length(t.TransformPoint(mesh->vertices().front()) - t.position());
    if (m_BaseClipOffsetFromMesh)
      offset += d;
    else
      offset -= d;
  }
  m_finalClipPlaneOffset = offset;
}

Camera& MirrorReflection::MirrorObjects(Camera& cam) {
  const int size = std::clamp(m_TextureSize, kMinTextureSize, kMaxTextureSize);
  if (size != m_TextureSize && !warnedSize_) {
    warnedSize_ = true;
    engine::Log::Warningf("MirrorReflection '{}': texture size {} is outside {}..{}; using {}",
                          name(), m_TextureSize, kMinTextureSize, kMaxTextureSize, size);
  }
  if (!m_ReflectionTexture || m_OldReflectionTextureSize != size) {
    m_ReflectionTexture = std::make_shared<engine::RenderTexture>(size, size, 16);
    m_ReflectionTexture->name = "__SurfaceReflection" + std::to_string(Id());
    m_OldReflectionTextureSize = size;
  }
  // The cameras of viewing cameras that are gone go with them.
  for (auto it = m_ReflectionCameras.begin(); it != m_ReflectionCameras.end();) {
    if (it->second.viewer) {
      ++it;
      continue;
    }
    if (Camera* c = it->second.camera.get()) engine::Destroy(c->object());
    it = m_ReflectionCameras.erase(it);
  }
  ReflectionCamera& slot = m_ReflectionCameras[cam.instanceId()];
  if (Camera* existing = slot.camera.get()) return *existing;
  // Made afresh also when something else destroyed the old one.
  engine::Object& o = engine().CreateObject("Surface Refl Camera id" + std::to_string(Id()) +
                                            " for " + std::to_string(cam.instanceId()));
  Camera& c = o.AddComponent<Camera>();
  c.SetEnabled(false);
  o.AddComponent<engine::Skybox>();
  o.transform().SetPositionAndRotation(transform().position(), transform().rotation());
  slot = {&cam, &c};
  return c;
}

void MirrorReflection::OnWillRenderObject() {
  engine::Renderer* const rend = object().GetComponent<engine::Renderer>();
  Camera* const cam = Camera::current();
  engine::RenderSystem* const rs = engine::RenderSystem::Current();
  if (!enabled() || !rend || !rend->enabled() || !rend->sharedMaterial() || !cam || !rs) return;

  Vec3 normal;
  float offset = 0;
  PlaneFromMesh(normal, offset);

  // Everything this render changes is put back however it ends.
  engine::ReflectionScope scope(*rs);
  if (!scope.entered()) return;

  Camera& refl = MirrorObjects(*cam);
  const Vec3 pos = transform().position();
  reflectionPlane = Vec4(normal, -glm::dot(normal, pos) - offset);
  if (m_DisablePixelLights) scope.DisablePixelLights();
  CopyCameraModes(*cam, refl, m_MaxDistance);

  const Mat4 reflection = engine::ReflectionMatrix(reflectionPlane);
  refl.SetWorldToCameraMatrix(cam->worldToCameraMatrix() * reflection);
  const Vec4 clipPlane =
      engine::CameraSpacePlane(refl.worldToCameraMatrix(), pos, normal, 1.0f, offset);
  const Mat4 projection = CropWindow(*cam) * cam->projectionMatrix();
  refl.SetProjectionMatrix(engine::ObliqueProjection(projection, clipPlane));

  refl.cullingMask = m_ReflectLayers & ~(1 << kNeverReflected);
  refl.targetTexture = m_ReflectionTexture;
  const Vec3 eye = cam->transform().position();
  const Vec3 euler = cam->transform().eulerAngles();
  refl.transform().SetPosition(Vec3(reflection * Vec4(eye, 1)));
  refl.transform().SetEulerAngles({-euler.x, euler.y, euler.z});
  refl.backgroundColor = engine::Color{0, 0, 0, 1};
  // A callback of the reflected view may destroy the camera; the next render makes another.
  const engine::Ref<Camera> handle(&refl);
  refl.Render();
  if (Camera* still = handle.get()) still->transform().SetPosition(eye);

  HandOver(projection * cam->worldToCameraMatrix());
}

Mat4 MirrorReflection::CropWindow(const Camera& cam) const {
  if (!m_CropToSurface) return Mat4(1.0f);
  const engine::Renderer* rend = object().GetComponent<engine::Renderer>();
  const engine::Bounds box = rend ? rend->bounds() : engine::Bounds{};
  if (box.empty) return Mat4(1.0f);
  const Mat4 viewProj = cam.projectionMatrix() * cam.worldToCameraMatrix();
  engine::Vec2 lo(1), hi(-1);
  for (int i = 0; i < 8; ++i) {
    const Vec3 corner{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                      (i & 4) ? box.max.z : box.min.z};
    const Vec4 clip = viewProj * Vec4(corner, 1);
    // A corner at or behind the eye has no place on the screen: keep the whole view.
    if (clip.w <= 1e-4f) return Mat4(1.0f);
    const engine::Vec2 ndc = engine::Vec2(clip) / clip.w;
    lo = glm::min(lo, ndc);
    hi = glm::max(hi, ndc);
  }
  // A texel of room round the edge, and never more than the view itself.
  lo = glm::max(lo - 0.01f, engine::Vec2(-1));
  hi = glm::min(hi + 0.01f, engine::Vec2(1));
  if (hi.x - lo.x < 1e-4f || hi.y - lo.y < 1e-4f) return Mat4(1.0f);
  const engine::Vec2 scale = 2.0f / (hi - lo), centre = (hi + lo) * 0.5f;
  return glm::scale(Mat4(1.0f), Vec3(scale, 1)) * glm::translate(Mat4(1.0f), Vec3(-centre, 0));
}

void MirrorReflection::HandOver(const Mat4& viewProjection) {
  const engine::Renderer& rend = *object().GetComponent<engine::Renderer>();
  const std::vector<std::shared_ptr<engine::Material>> materials = rend.sharedMaterials();
  for (const auto& m : materials)
    if (m && engine::MaterialReads(*m, "_ReflectionTex"))
      m->SetTexture("_ReflectionTex", m_ReflectionTexture);

  // From the surface's own coordinates (scale taken out) to the texture's 0..1.
  const engine::Transform& t = transform();
  const Vec3 scale = t.lossyScale();
  const Vec3 unscale{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0,
                     scale.z != 0 ? 1 / scale.z : 0};
  const Mat4 local = t.localToWorldMatrix() * glm::scale(Mat4(1.0f), unscale);
  const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
  const Mat4 proj = bias * viewProjection * local;
  for (const auto& m : materials)
    if (m) m->SetMatrix("_ProjMatrix", proj);
  if (m_HandOverGlobally) {
    engine::Shader::SetGlobalTexture("_ReflectionTex", m_ReflectionTexture);
    engine::Shader::SetGlobalMatrix("_ProjMatrix", proj);
  }
}

void MirrorReflection::OnDisable() {
  // Surfaces stop showing the reflection rather than keep its last picture.
  if (m_ReflectionTexture && m_HandOverGlobally &&
      engine::Shader::GetGlobalTexture("_ReflectionTex") == m_ReflectionTexture)
    engine::Shader::SetGlobalTexture("_ReflectionTex", nullptr);
  if (m_ReflectionTexture)
    if (const engine::Renderer* rend = object().GetComponent<engine::Renderer>())
      for (const auto& m : rend->sharedMaterials())
        if (m) m->ForgetTexture("_ReflectionTex", m_ReflectionTexture);
  m_ReflectionTexture.reset();
  m_OldReflectionTextureSize = 0;
  for (const auto& [id, entry] : m_ReflectionCameras)
    if (Camera* c = entry.camera.get()) engine::Destroy(c->object());
  m_ReflectionCameras.clear();
}

}  // namespace game
