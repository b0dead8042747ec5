#pragma once
// The renderer: an engine module that keeps the scene's cameras, renderers, lights and
// projectors, decides every frame what each camera sees (frustum, culling mask, per-layer
// cull distances) and in what order it is drawn, and hands that to its backend: OpenGL
// through the window, or the null backend in headless runs (same decisions, no pixels).
//
// In the frame: RenderScene renders the cameras in depth order (OnWillRenderObject runs
// for what each camera sees, with Camera::current() set); the UI submits its overlay
// through DrawOverlay during its own RenderOverlay; this module's RenderOverlay then draws
// the overlay on top, takes pending screen captures and presents the frame. Add the UI
// module before this one.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/module.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_library.h"
#include "engine/render/overlay.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_stats.h"
#include "engine/render/static_batcher.h"

namespace engine {

class CullGroup;
class Engine;
class Light;
class Projector;
class Renderer;
class MeshRenderer;
class Window;

struct RenderOptions {
  int width = 1280;  // the screen size of the null backend
  int height = 720;
  bool shadows = true;
  int shadowMapSize = 2048;
  float shadowDistance = 60;  // sun shadows cover this far from the camera
  float batchCellSize = 128;  // ground cell of a static batch, metres
  int maxPointLights = 16;    // nearest to each camera
  int maxProjectors = 4;
  std::string captureFolder;  // relative screenshot paths are written here
  // Cull only: every view still marks what it sees (Renderer::isVisible, IsVisibleTo) and
  // tells the objects seen (OnWillRenderObject), so the scene runs as it would with pictures,
  // but no lights, draws, shadow casters or overlay geometry are gathered and nothing is
  // sorted or handed to the backend. For headless runs, where no one reads the pictures.
  // Cube-map renders (Camera::RenderToCubemap) are skipped altogether: they run outside the
  // scene pass, so what their faces see never counts as seen.
  bool visibilityOnly = false;
};

// The scene-wide lighting that RenderSettings reads and writes.
struct SceneLighting {
  Color ambientLight{0.212f, 0.227f, 0.259f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  std::shared_ptr<Material> skybox;  // null: the built-in sky
  Ref<Light> sun;                    // null: the first enabled directional light
};

class RenderSystem : public EngineModule, public OverlaySink {
 public:
  // With a window, draws through its OpenGL context; with none, the null backend.
  RenderSystem(Engine& engine, Window* window, RenderOptions options = {});
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The running engine's render system, or null.
  static RenderSystem* Current();

  bool hasGpu() const { return backend_->hasGpu(); }
  int screenWidth() const { return backend_->screenWidth(); }
  int screenHeight() const { return backend_->screenHeight(); }
  const RenderOptions& options() const { return options_; }
  // How many point and spot lights light each camera's view, per pixel (the nearest).
  int pixelLightCount() const { return options_.maxPointLights; }
  void SetPixelLightCount(int count) { options_.maxPointLights = std::max(count, 0); }
  // A planar reflection is being rendered (see ReflectionScope): no mirror starts another.
  bool insideReflection() const { return insideReflection_; }
  void SetInsideReflection(bool on) { insideReflection_ = on; }

  SceneLighting& lighting() { return lighting_; }
  const SceneLighting& lighting() const { return lighting_; }
  // The sun in use this frame, or null.
  Light* sun() const;
  // Global shader inputs, used by any material that does not set the property itself.
  std::map<std::string, Material::Property>& globals() { return globals_; }
  const std::map<std::string, Material::Property>& globals() const { return globals_; }
  MeshLibrary& meshes() { return meshes_; }

  // Figures of the last frame rendered, and the number of that frame (starting at 1).
  const RenderStats& stats() const { return lastStats_; }
  std::int64_t renderFrame() const { return renderFrame_; }

  // Engine module
  void RenderScene(Engine& engine) override;
  void RenderOverlay(Engine& engine) override;
  void SceneUnloading(Engine& engine) override;
  void SceneLoaded(Engine& engine) override;
  // Overlay sink: the quads are drawn after the 3D scene of this frame.
  void DrawOverlay(const OverlayFrame& frame) override;

  // Writes the screen as a PNG at the end of this frame (after the overlay). A relative
  // path goes into the capture folder; an existing file is replaced.
  void CaptureScreenshot(const std::string& path);
  // Writes the last frame shown as a PNG now. False with the reason in why (also headless).
  bool SaveLastFrame(const std::string& path, std::string& why);
  // Copies of the last frame shown and of a render texture (face of a cube); null headless.
  std::shared_ptr<Texture> ReadScreen();
  std::shared_ptr<Texture> ReadPixels(const RenderTexture& texture,
                                      CubeFace face = CubeFace::PositiveX);
  // Waits until the GPU has drawn everything submitted (benchmarks time whole frames).
  void WaitForGpu() { backend_->Finish(); }

  // Camera::Render and Camera::RenderToCubemap.
  void RenderCamera(Camera& camera);
  bool RenderCameraToCubemap(Camera& camera, const RenderTexture& cube, int faceMask);
  Camera* currentCamera() const { return cameraStack_.empty() ? nullptr : cameraStack_.back(); }
  const std::vector<Camera*>& cameras() const { return cameras_; }

  // Registration by the components themselves (OnEnable, OnDisable).
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Renderer& r);
  void Remove(Renderer& r);
  void Changed(Renderer& r);
  void Add(CullGroup& g);
  void Remove(CullGroup& g);
  // The renderer joined or left a group.
  void Regrouped(Renderer& r);
  void Add(Light& l);
  void Remove(Light& l);
  void Add(Projector& p);
  void Remove(Projector& p);

  // Built-in materials: the default sky, 3D text and particles.
  const std::shared_ptr<Material>& defaultSky() const { return defaultSky_; }
  const std::shared_ptr<Material>& defaultText() const { return defaultText_; }
  const std::shared_ptr<Material>& defaultParticles() const { return defaultParticles_; }

 private:
  struct View;

  void RenderView(Camera& camera, const View& view);
  View MakeView(const Camera& camera, const Mat4& viewMatrix, const Mat4& projection,
                const RenderTexture* target, int face) const;
  void CollectLighting(const View& view, CameraPass& pass, std::vector<int>& projectorIgnore);
  void CollectShadows(const View& view, CameraPass& pass);
  // batch: b is a box around member boxes, culled only when every member box would be.
  bool Culled(const View& view, const Bounds& b, int layer, bool batch = false) const;
  // The box's nearest depth is past the layer's cull distance (with rounding room for a batch).
  bool BeyondLayerLimit(const View& view, const Bounds& b, int layer, bool batch = false) const;
  // The box's farthest depth is surely within the layer's cull distance.
  bool WithinLayerLimit(const View& view, const Bounds& b, int layer) const;
  const ShaderInfo& ShaderOf(const Material& m);
  void SortDraws(const std::vector<DrawItem>& draws, std::vector<std::uint32_t>& order,
                 bool backToFront);
  void AppendDraws(const Renderer& r, const Mesh& mesh, const Mat4& model, bool streamed,
                   const View& view, std::vector<DrawItem>& opaque,
                   std::vector<DrawItem>& transparent, unsigned projectorMask);
  void CountPass(const CameraPass& pass);
  void BuildOverlay();
  std::string ResolveCapturePath(const std::string& path) const;

  Engine& engine_;
  RenderOptions options_;
  std::unique_ptr<RenderBackend> backend_;
  SceneLighting lighting_;
  std::map<std::string, Material::Property> globals_;
  MeshLibrary meshes_;
  StaticBatcher batcher_;
  bool inScenePass_ = false;  // the cameras of RenderScene are rendering
  bool insideReflection_ = false;
  bool batchesCurrent_ = false;  // no member joined, left or changed since the last rebuild
  std::vector<char> batchedAt_;  // by renderer index: drawn through a static batch
  std::vector<char> groupedAt_;  // by renderer index: culled through its registered group
  std::vector<CullGroup*> groups_;
  // By renderer index: the renderer as the current view found it, for its shadow pass. The
  // records stay good for that pass unless a render callback ran in between.
  struct ViewBounds {
    const Renderer* renderer = nullptr;
    std::uint64_t view = 0;  // viewCount_ of the view that wrote it
    unsigned transformVersion = 0;
    int layer = 0;
    bool rendered = false;  // the camera renders its layer (else bounds are not set)
    Bounds bounds;
  };
  std::vector<ViewBounds> viewBounds_;
  struct ViewScratch {
    std::vector<Renderer*> visible, all;
    std::unordered_set<const Object*> told;
    std::vector<char> batchSeen, batchWhole;  // by batch: the view's test of it, wholly in view
    std::vector<char> memberSeen;             // by static member slot: seen by the view
    std::vector<MeshRenderer*> seenStatic;
    CameraPass pass;
  };
  std::deque<ViewScratch> scratch_;  // by camera nesting depth (growing keeps references)
  std::uint64_t viewCount_ = 0;
  bool viewRecordsFresh_ = false;
  struct SortKey {
    const ShaderInfo* shader;
    const Material* material;
    float distance;
    std::uint32_t index;
  };
  std::vector<SortKey> sortKeys_;  // scratch of SortDraws

  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<Projector*> projectors_;
  std::vector<Camera*> cameraStack_;

  std::vector<OverlayFrame> overlayFrames_;  // the first overlayCount_ are this frame's
  size_t overlayCount_ = 0;
  OverlayGeometry overlay_;
  std::vector<std::string> pendingCaptures_;

  std::shared_ptr<Material> defaultSky_, defaultText_, defaultParticles_;
  std::unordered_set<std::string> warnedShaders_;

  RenderStats stats_, lastStats_;
  std::int64_t renderFrame_ = 0;
  bool overlayDone_ = false;  // this frame's overlay has been drawn
  bool warnedLateOverlay_ = false;
};

}  // namespace engine
