#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/render/cull_group.h"
#include "engine/render/gl/gl_backend.h"
#include "engine/render/light.h"
#include "engine/render/overlay_geometry.h"
#include "engine/render/png_file.h"
#include "engine/render/projector.h"
#include "engine/render/renderer.h"
#include "engine/render/view_math.h"
#include "engine/render/window.h"

namespace engine {

struct RenderSystem::View {
  Mat4 view{1.0f}, projection{1.0f}, viewProj{1.0f};
  Vec3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  Frustum frustum;
  float far = 1000;
  float layerFar[kLayerCount] = {};
  const RenderTexture* target = nullptr;
  int face = -1;
};

namespace {

std::shared_ptr<Material> BuiltinMaterial(const char* shader) {
  auto m = std::make_shared<Material>();
  m->shader = shader;
  return m;
}

// The view of a cube face: GL's cube-map face orientation, so that sampling the cube in a
// world direction finds what was rendered in that direction.
Mat4 CubeFaceRotation(int face) {
  // Rows: view x, view y, view -z (the axis the face looks along).
  static const Vec3 rows[6][3] = {
      {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
      {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
  };
  Mat4 m(1.0f);
  for (int c = 0; c < 3; ++c) {
    m[c][0] = rows[face][0][c];
    m[c][1] = rows[face][1][c];
    m[c][2] = -rows[face][2][c];
  }
  return m;
}

float Distance2(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return glm::dot(d, d);
}

}  // namespace

RenderSystem::RenderSystem(Engine& engine, Window* window, RenderOptions options)
    : engine_(engine), options_(std::move(options)), batcher_(options_.batchCellSize) {
  if (window) backend_ = CreateGlBackend(*window, options_);
  if (!backend_) backend_ = std::make_unique<NullBackend>(options_.width, options_.height);
  defaultSky_ = BuiltinMaterial("sky");
  defaultText_ = BuiltinMaterial("text");
  defaultParticles_ = BuiltinMaterial("particles");
  // Components enabled before the module existed register now.
  auto live = [](const Component* c) { return c->isActiveAndEnabled(); };
  for (Camera* c : engine.FindObjectsOfType<Camera>())
    if (live(c)) Add(*c);
  for (Renderer* r : engine.FindObjectsOfType<Renderer>())
    if (live(r)) Add(*r);
  for (CullGroup* g : engine.FindObjectsOfType<CullGroup>())
    if (live(g)) Add(*g);
  for (Light* l : engine.FindObjectsOfType<Light>())
    if (live(l)) Add(*l);
  for (Projector* p : engine.FindObjectsOfType<Projector>())
    if (live(p)) Add(*p);
}

RenderSystem::~RenderSystem() {
  for (Camera* c : std::vector<Camera*>(cameras_)) Remove(*c);
  for (Renderer* r : std::vector<Renderer*>(renderers_)) Remove(*r);
  for (CullGroup* g : std::vector<CullGroup*>(groups_)) Remove(*g);
  for (Light* l : std::vector<Light*>(lights_)) Remove(*l);
  for (Projector* p : std::vector<Projector*>(projectors_)) Remove(*p);
}

RenderSystem* RenderSystem::Current() {
  Engine* e = Engine::Current();
  return e ? e->GetModule<RenderSystem>() : nullptr;
}

Light* RenderSystem::sun() const {
  if (Light* s = lighting_.sun.get(); s && s->isActiveAndEnabled()) return s;
  for (Light* l : lights_)
    if (l->type == LightType::Directional) return l;
  return nullptr;
}

// ---- registration ----------------------------------------------------------------------

void RenderSystem::Add(Camera& c) {
  if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
  c.registeredWith_ = this;
}
void RenderSystem::Remove(Camera& c) {
  std::erase(cameras_, &c);
  c.registeredWith_ = nullptr;
}

void RenderSystem::Add(Renderer& r) {
  if (r.system_ == this) return;
  r.system_ = this;
  r.registryIndex_ = renderers_.size();
  renderers_.push_back(&r);
  batchedAt_.push_back(0);
  groupedAt_.push_back(r.group_ && r.group_->system_ == this ? 1 : 0);
  if (r.isStaticBatched()) {
    batcher_.Add(static_cast<MeshRenderer&>(r));
    r.batched_ = true;
    r.batchedCast_ = r.castShadows;
    r.batchedReceive_ = r.receiveShadows;
    batchedAt_.back() = 1;
    batchesCurrent_ = false;
  }
}

void RenderSystem::Remove(Renderer& r) {
  if (r.system_ != this) return;
  const size_t i = r.registryIndex_;
  if (i < renderers_.size() && renderers_[i] == &r) {
    renderers_[i] = renderers_.back();
    batchedAt_[i] = batchedAt_.back();
    groupedAt_[i] = groupedAt_.back();
    renderers_[i]->registryIndex_ = i;
    renderers_.pop_back();
    batchedAt_.pop_back();
    groupedAt_.pop_back();
  }
  if (r.batched_) {
    batcher_.Remove(static_cast<MeshRenderer&>(r));
    batchesCurrent_ = false;
  }
  r.batched_ = false;
  r.system_ = nullptr;
}

void RenderSystem::Changed(Renderer& r) {
  if (r.system_ != this) return;
  if (r.isStaticBatched() || r.batched_) batchesCurrent_ = false;
  if (r.isStaticBatched() && r.batched_)
    batcher_.Refresh(static_cast<MeshRenderer&>(r));
  else if (r.isStaticBatched())
    batcher_.Add(static_cast<MeshRenderer&>(r));
  else if (r.batched_)
    batcher_.Remove(static_cast<MeshRenderer&>(r));
  r.batched_ = r.isStaticBatched();
  r.batchedCast_ = r.castShadows;
  r.batchedReceive_ = r.receiveShadows;
  batchedAt_[r.registryIndex_] = r.batched_ ? 1 : 0;
}

void RenderSystem::Add(CullGroup& g) {
  if (g.system_ == this) return;
  g.system_ = this;
  g.registryIndex_ = groups_.size();
  groups_.push_back(&g);
  for (const Ref<Renderer>& m : g.members_)
    if (Renderer* r = m.get()) Regrouped(*r);
}

void RenderSystem::Remove(CullGroup& g) {
  if (g.system_ != this) return;
  const size_t i = g.registryIndex_;
  if (i < groups_.size() && groups_[i] == &g) {
    groups_[i] = groups_.back();
    groups_[i]->registryIndex_ = i;
    groups_.pop_back();
  }
  g.system_ = nullptr;
  for (const Ref<Renderer>& m : g.members_)
    if (Renderer* r = m.get()) Regrouped(*r);
}

void RenderSystem::Regrouped(Renderer& r) {
  if (r.system_ != this || r.registryIndex_ >= groupedAt_.size()) return;
  groupedAt_[r.registryIndex_] = r.group_ && r.group_->system_ == this ? 1 : 0;
}

void RenderSystem::Add(Light& l) {
  if (std::find(lights_.begin(), lights_.end(), &l) == lights_.end()) lights_.push_back(&l);
  l.system_ = this;
}
void RenderSystem::Remove(Light& l) {
  std::erase(lights_, &l);
  l.system_ = nullptr;
}
void RenderSystem::Add(Projector& p) {
  if (std::find(projectors_.begin(), projectors_.end(), &p) == projectors_.end())
    projectors_.push_back(&p);
  p.system_ = this;
}
void RenderSystem::Remove(Projector& p) {
  std::erase(projectors_, &p);
  p.system_ = nullptr;
}

// ---- the frame -------------------------------------------------------------------------

void RenderSystem::RenderScene(Engine&) {
  ++renderFrame_;
  overlayDone_ = false;
  backend_->BeginFrame();
  // Static and shadow flags set straight on the fields take effect here.
  for (Renderer* r : renderers_)  // Changed leaves the list as it is
    if (r->isStaticBatched() != r->batched_ ||
        (r->batched_ &&
         (r->castShadows != r->batchedCast_ || r->receiveShadows != r->batchedReceive_)))
      Changed(*r);
  batcher_.Update();
  batchesCurrent_ = true;
  std::vector<Camera*> order;
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) order.push_back(c);
  std::stable_sort(order.begin(), order.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  inScenePass_ = true;
  for (Camera* c : order)
    if (!c->destroyed() && c->isActiveAndEnabled()) RenderCamera(*c);
  inScenePass_ = false;
}

void RenderSystem::DrawOverlay(const OverlayFrame& frame) {
  if (overlayDone_ && !warnedLateOverlay_) {
    warnedLateOverlay_ = true;
    Log::Warning(
        "RenderSystem: overlay submitted after the frame was presented; add the UI module "
        "before the render system (it is drawn next frame)");
  }
  // Copied over last frame's slots, so their quad lists keep their storage.
  if (overlayCount_ < overlayFrames_.size())
    overlayFrames_[overlayCount_] = frame;
  else
    overlayFrames_.push_back(frame);
  ++overlayCount_;
}

void RenderSystem::RenderOverlay(Engine&) {
  if (!options_.visibilityOnly) {
    BuildOverlay();
    stats_.overlayDrawCalls += static_cast<int>(overlay_.batches.size());
    backend_->DrawOverlay(overlay_);
  }
  // Slots unused this frame let go of their textures; the used ones are written over next.
  for (size_t i = overlayCount_; i < overlayFrames_.size(); ++i) overlayFrames_[i].Clear();
  overlayCount_ = 0;
  overlayDone_ = true;

  for (const std::string& path : pendingCaptures_) {
    std::string why;
    auto image = backend_->ReadScreen();
    if (!image)
      Log::Error("ScreenCapture: cannot capture '" + path +
                 "': no picture without a GPU (headless run)");
    else if (!WritePngFile(*image, ResolveCapturePath(path), why))
      Log::Error("ScreenCapture: " + why);
  }
  pendingCaptures_.clear();
  backend_->EndFrame();

  stats_.staticBatches = static_cast<int>(batcher_.batches().size());
  stats_.drawCalls = stats_.sceneDrawCalls + stats_.shadowDrawCalls + stats_.skyDrawCalls +
                     stats_.overlayDrawCalls;
  lastStats_ = stats_;
  stats_ = {};
}

void RenderSystem::SceneUnloading(Engine&) {
  // The lighting belongs to the scene; the next one starts from the defaults.
  lighting_ = SceneLighting{};
  for (OverlayFrame& f : overlayFrames_) f.Clear();  // no texture of the scene is kept
}

void RenderSystem::SceneLoaded(Engine&) {
  meshes_.UnloadUnused();
}

// ---- cameras ---------------------------------------------------------------------------

RenderSystem::View RenderSystem::MakeView(const Camera& camera, const Mat4& viewMatrix,
                                          const Mat4& projection, const RenderTexture* target,
                                          int face) const {
  View v;
  v.view = viewMatrix;
  v.projection = projection;
  v.viewProj = projection * viewMatrix;
  const Mat4 inv = glm::inverse(viewMatrix);
  v.position = Vec3(inv[3]);
  v.right = glm::normalize(Vec3(inv[0]));
  v.up = glm::normalize(Vec3(inv[1]));
  v.forward = -glm::normalize(Vec3(inv[2]));
  v.frustum = Frustum::FromMatrix(v.viewProj);
  v.far = camera.farClipPlane;
  for (int i = 0; i < kLayerCount; ++i) v.layerFar[i] = camera.CullDistanceFor(i);
  v.target = target;
  v.face = face;
  return v;
}

bool RenderSystem::Culled(const View& view, const Bounds& b, int layer, bool batch) const {
  if (b.empty) return true;
  if (!view.frustum.Intersects(b.min, b.max)) return true;
  return BeyondLayerLimit(view, b, layer, batch);
}

bool RenderSystem::BeyondLayerLimit(const View& view, const Bounds& b, int layer,
                                    bool batch) const {
  const float limit = view.layerFar[layer & 31];
  if (limit >= view.far) return false;
  // Nearest depth of the box along the view direction against the layer's far plane. A
  // batch's box gets room for rounding, so a member box is never cut by its batch's test.
  const Vec3 c = b.center(), e = b.extents();
  const Vec3& f = view.forward;
  const float nearest = glm::dot(f, c - view.position) -
                        (std::abs(f.x) * e.x + std::abs(f.y) * e.y + std::abs(f.z) * e.z);
  const float slack = batch ? 1e-3f * (1 + std::abs(limit) + glm::length(e)) : 0.0f;
  return nearest > limit + slack;
}

bool RenderSystem::WithinLayerLimit(const View& view, const Bounds& b, int layer) const {
  const float limit = view.layerFar[layer & 31];
  if (limit >= view.far) return true;
  const Vec3 c = b.center(), e = b.extents();
  const Vec3& f = view.forward;
  const float farthest = glm::dot(f, c - view.position) +
                         (std::abs(f.x) * e.x + std::abs(f.y) * e.y + std::abs(f.z) * e.z);
  // Rounding room the other way: a member is only taken as seen when surely within.
  return farthest < limit - 1e-3f * (1 + std::abs(limit) + glm::length(e));
}

void RenderSystem::RenderCamera(Camera& camera) {
  RenderView(camera, MakeView(camera, camera.worldToCameraMatrix(), camera.projectionMatrix(),
                              camera.targetTexture.get(), -1));
}

bool RenderSystem::RenderCameraToCubemap(Camera& camera, const RenderTexture& cube, int faceMask) {
  if (!cube.isCube()) {
    Log::Error("Camera.RenderToCubemap: '" + camera.object().name() +
               "': the target texture is not a cube texture");
    return false;
  }
  // Without drawing, a cube map's faces hold nothing and show nothing; and rendered outside
  // the scene pass, what they see is not what Renderer::isVisible reports. Nothing to do.
  if (options_.visibilityOnly) return true;
  const Vec3 p = camera.transform().position();
  const Mat4 proj = PerspectiveMatrix(90, 1, camera.nearClipPlane, camera.farClipPlane);
  for (int f = 0; f < 6; ++f) {
    if (!(faceMask & (1 << f))) continue;
    const Mat4 view = CubeFaceRotation(f) * glm::translate(Mat4(1.0f), -p);
    RenderView(camera, MakeView(camera, view, proj, &cube, f));
  }
  return true;
}

const ShaderInfo& RenderSystem::ShaderOf(const Material& m) {
  if (const ShaderInfo* s = FindShader(m.shader)) return *s;
  const std::string key = m.path() + "#" + m.shader;
  if (warnedShaders_.insert(key).second)
    Log::Error("Material '" + (m.path().empty() ? std::string("(made in code)") : m.path()) +
               "': unknown shader '" + m.shader + "'; drawn with 'standard'");
  return StandardShader();
}

void RenderSystem::AppendDraws(const Renderer& r, const Mesh& mesh, const Mat4& model,
                               bool streamed, const View& view, std::vector<DrawItem>& opaque,
                               std::vector<DrawItem>& transparent, unsigned projectorMask) {
  const int subs = mesh.subMeshCount();
  if (subs <= 0 || mesh.vertexCount() == 0) return;
  const float dist = Distance2(Vec3(model * Vec4(mesh.bounds().center(), 1)), view.position);
  auto add = [&](const std::shared_ptr<Material>& m, int slot) {
    if (!m) return;
    DrawItem d;
    d.mesh = &mesh;
    d.submesh = std::min(slot, subs - 1);
    if (mesh.GetTriangles(d.submesh).empty()) return;
    d.material = m.get();
    d.shader = &ShaderOf(*m);
    d.model = model;
    d.streamed = streamed;
    d.receiveShadows = r.receiveShadows;
    d.projectorMask = projectorMask;
    d.distance = dist;
    (d.shader->transparent() ? transparent : opaque).push_back(d);
  };
  if (r.materials_.empty()) {
    add(r.fallbackMaterial(), 0);
    return;
  }
  for (size_t i = 0; i < r.materials_.size(); ++i) add(r.materials_[i].asset, static_cast<int>(i));
}

void RenderSystem::RenderView(Camera& camera, const View& view) {
  ++stats_.cameraPasses;
  // The camera is current until this view ends, however it ends (a view nested in a render
  // callback may fail and unwind through this one).
  struct CurrentCamera {
    std::vector<Camera*>& stack;
    size_t depth;
    ~CurrentCamera() { stack.resize(depth); }
  } current{cameraStack_, cameraStack_.size()};
  cameraStack_.push_back(&camera);
  const std::uint64_t camId = camera.instanceId();

  // This view's lists, kept from frame to frame, one set per nesting depth: a render
  // callback below may render another camera.
  const size_t depth = cameraStack_.size() - 1;
  if (scratch_.size() <= depth) scratch_.resize(depth + 1);
  ViewScratch& scratch = scratch_[depth];

  // Static members are culled through their batches first: a member is inside its batch's
  // box, so nothing in a batch the camera cannot see is seen either. The batches are
  // current only inside the scene pass (they are brought up to date at its start) until a
  // member joins, leaves or changes. Batches are tested cell by cell: a cell out of view
  // rules out all of its batches, and in a cell wholly in view only the layers' distances
  // are left to test. batchSeen: 0 culled, 1 some members may be seen, 2 drawn as well
  // (the draw test has no rounding room at the layer's limit).
  const std::vector<const StaticBatch*>& batches = batcher_.batches();
  std::vector<char>& batchSeen = scratch.batchSeen;
  std::vector<char>& batchWhole = scratch.batchWhole;
  batchSeen.assign(batches.size(), 0);
  batchWhole.assign(batches.size(), 0);
  for (const StaticCell& cell : batcher_.cells()) {
    if (cell.bounds.empty || !view.frustum.Intersects(cell.bounds.min, cell.bounds.max)) continue;
    const bool cellInside = view.frustum.Contains(cell.bounds.min, cell.bounds.max);
    for (const StaticCell::Entry& b : cell.batches) {
      const std::uint32_t bi = b.batch;
      if (b.bounds.empty || !camera.RendersLayer(b.layer)) continue;
      if (cellInside ? BeyondLayerLimit(view, b.bounds, b.layer, /*batch=*/true)
                     : Culled(view, b.bounds, b.layer, /*batch=*/true))
        continue;
      batchSeen[bi] = BeyondLayerLimit(view, b.bounds, b.layer) ? 1 : 2;
      batchWhole[bi] = (cellInside || view.frustum.Contains(b.bounds.min, b.bounds.max)) &&
                       WithinLayerLimit(view, b.bounds, b.layer);
    }
  }
  const bool throughBatches = inScenePass_ && batchesCurrent_;
  if (throughBatches) {
    // Members seen, by slot: the renderers themselves are not touched until they are.
    std::vector<char>& memberSeen = scratch.memberSeen;
    memberSeen.assign(batcher_.slotCount(), 0);
    scratch.seenStatic.clear();
    auto see = [&](MeshRenderer* r, std::uint32_t slot) {
      if (slot < memberSeen.size() && !memberSeen[slot]) {
        memberSeen[slot] = 1;
        scratch.seenStatic.push_back(r);
      }
    };
    // A box wholly in view has every member in view: no member needs its own test.
    auto whollySeen = [&](const Bounds& box, int layer) {
      return view.frustum.Contains(box.min, box.max) && WithinLayerLimit(view, box, layer);
    };
    for (size_t bi = 0; bi < batches.size(); ++bi) {
      if (!batchSeen[bi]) continue;
      const StaticBatch& b = *batches[bi];
      const bool whole = batchWhole[bi] != 0;
      for (const StaticPartRun& run : b.runs) {
        bool runWhole = whole;
        if (!whole) {
          if (Culled(view, run.bounds, b.layer, /*batch=*/true)) continue;
          runWhole = whollySeen(run.bounds, b.layer);
        }
        for (int k = 0; k < run.count; ++k) {
          const StaticBatchPart& part = b.parts[static_cast<size_t>(run.first + k)];
          if (runWhole ? !part.bounds.empty : !Culled(view, part.bounds, b.layer))
            see(part.renderer, part.slot);
        }
      }
    }
    for (MeshRenderer* r : batcher_.looseMembers()) {
      const int layer = r->object().layer();
      if (camera.RendersLayer(layer) && !Culled(view, r->bounds(), layer))
        see(r, batcher_.SlotOf(*r));
    }
  }

  // What the camera sees. Callbacks below may add or remove renderers, so work on a copy.
  std::vector<Renderer*>& visible = scratch.visible;
  visible.clear();
  std::vector<Renderer*>& all = scratch.all;
  all.assign(renderers_.begin(), renderers_.end());
  viewBounds_.resize(all.size());
  auto seenNow = [&](Renderer* r) {
    if (r->seenFrame_ != renderFrame_) {
      r->seenFrame_ = renderFrame_;
      r->seenBy_.clear();
    }
    if (std::find(r->seenBy_.begin(), r->seenBy_.end(), camId) == r->seenBy_.end())
      r->seenBy_.push_back(camId);
    visible.push_back(r);
  };
  const std::uint64_t viewId = ++viewCount_;
  // A member moved out from under its group since the members were last checked is
  // culled on its own from now on.
  const std::uint64_t reparents = engine_.reparents();
  for (CullGroup* g : groups_) {
    if (g->checkedReparents_ == reparents) continue;
    g->checkedReparents_ = reparents;
    for (const Ref<Renderer>& m : g->members_)
      if (Renderer* r = m.get(); r && r->group_ == g && !r->transform().IsChildOf(g->transform())) {
        r->group_ = nullptr;
        Regrouped(*r);
      }
  }
  // The renderer's own test, with the record a later pass (shadows) may take again.
  auto test = [&](Renderer* r, size_t i) {
    ViewBounds& vb = viewBounds_[i];
    vb.renderer = r;
    vb.view = viewId;
    vb.layer = r->object().layer();
    vb.rendered = camera.RendersLayer(vb.layer);
    if (!vb.rendered) return;
    vb.transformVersion = r->transform().version();
    vb.bounds = r->bounds();
    if (Culled(view, vb.bounds, vb.layer)) return;
    seenNow(r);
  };
  for (size_t i = 0; i < all.size(); ++i) {
    if (throughBatches && batchedAt_[i]) continue;  // seen through its batch above, or not
    if (groupedAt_[i]) continue;                    // through its group below
    test(all[i], i);
  }
  // A group's box first: out of view, none of its members is, and none is read; wholly in
  // view and within the layer's distance, all of them are, without their own boxes. Those
  // members leave no record: a later pass takes the renderer's own box.
  for (CullGroup* g : groups_) {
    const Bounds gb = g->worldBounds();
    if (gb.empty || !view.frustum.Intersects(gb.min, gb.max)) continue;
    const bool inside = view.frustum.Contains(gb.min, gb.max);
    for (const Ref<Renderer>& m : g->members_) {
      Renderer* r = m.get();
      if (!r || r->group_ != g || r->system_ != this) continue;
      const size_t i = r->registryIndex_;
      if (i >= all.size() || all[i] != r || (throughBatches && batchedAt_[i])) continue;
      const int layer = r->object().layer();
      if (!camera.RendersLayer(layer)) continue;
      if (inside && WithinLayerLimit(view, gb, layer))
        seenNow(r);
      else
        test(r, i);
    }
  }
  if (throughBatches)
    for (MeshRenderer* r : scratch.seenStatic) seenNow(r);
  stats_.visibleRenderers += static_cast<int>(visible.size());

  // Each object seen is told once per camera, before it is drawn.
  bool calledBack = false;
  std::unordered_set<const Object*>& told = scratch.told;
  told.clear();
  for (Renderer* r : visible) {
    if (r->destroyed()) continue;
    Object& o = r->object();
    if (!o.AnyComponentHas(kOnWillRenderObjectCallback) || !told.insert(&o).second) continue;
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component* c = o.components()[i].get();
      if (!c || !c->HasFrameCallback(kOnWillRenderObjectCallback) || c->destroyed() ||
          !c->isActiveAndEnabled())
        continue;
      calledBack = true;
      engine_.Call(*c, "OnWillRenderObject", [c] { c->OnWillRenderObject(); });
    }
  }

  if (options_.visibilityOnly) return;

  CameraPass& pass = scratch.pass;  // its lists keep their storage from frame to frame
  pass.opaque.clear();
  pass.transparent.clear();
  std::vector<DrawItem> casters = std::move(pass.lighting.shadow.casters);
  casters.clear();
  pass.lighting = PassLighting{};
  pass.lighting.shadow.casters = std::move(casters);
  pass.view = view.view;
  pass.projection = view.projection;
  pass.position = view.position;
  pass.farClip = view.far;
  pass.clear = camera.clearFlags;
  pass.background = camera.backgroundColor;
  const Skybox* own = camera.object().GetComponent<Skybox>();
  if (own && own->isActiveAndEnabled() && own->material)
    pass.sky = own->material.get();
  else
    pass.sky = lighting_.skybox ? lighting_.skybox.get() : defaultSky_.get();
  pass.target = view.target;
  pass.face = view.face;
  pass.rect = camera.rect;
  pass.globals = &globals_;

  std::vector<int> projectorIgnore;
  CollectLighting(view, pass, projectorIgnore);
  auto maskFor = [&](int layer) {
    unsigned mask = 0;
    for (size_t i = 0; i < projectorIgnore.size(); ++i)
      if (!((static_cast<unsigned>(projectorIgnore[i]) >> (layer & 31)) & 1u)) mask |= 1u << i;
    return mask;
  };

  const Renderer::Eye eye{view.position, view.right, view.up, view.forward};
  for (Renderer* r : visible) {
    if (r->batched_ || r->destroyed() || !r->isActiveAndEnabled()) continue;
    Mat4 model(1.0f);
    bool streamed = false;
    const Mesh* mesh = r->GeometryFor(eye, model, streamed);
    if (!mesh) continue;
    if (streamed) stats_.particles += static_cast<int>(mesh->vertexCount() / 4);
    AppendDraws(*r, *mesh, model, streamed, view, pass.opaque, pass.transparent,
                maskFor(r->object().layer()));
  }
  for (size_t bi = 0; bi < batches.size(); ++bi) {
    if (batchSeen[bi] != 2) continue;
    const StaticBatch* b = batches[bi];
    ++stats_.visibleBatches;
    DrawItem d;
    d.mesh = b->mesh.get();
    d.material = b->material.get();
    d.shader = &ShaderOf(*b->material);
    d.receiveShadows = b->receiveShadows;
    d.projectorMask = maskFor(b->layer);
    d.distance = Distance2(b->bounds.center(), view.position);
    (d.shader->transparent() ? pass.transparent : pass.opaque).push_back(d);
  }
  SortDraws(pass.opaque, pass.opaqueOrder, /*backToFront=*/false);
  SortDraws(pass.transparent, pass.transparentOrder, /*backToFront=*/true);

  // A callback may have moved, re-layered or rendered something: the shadow pass then
  // checks the records again (a nested view also leaves them to itself).
  viewRecordsFresh_ = !calledBack && viewCount_ == viewId;
  CollectShadows(view, pass);
  CountPass(pass);
  backend_->RenderPass(pass);
}

void RenderSystem::SortDraws(const std::vector<DrawItem>& draws, std::vector<std::uint32_t>& order,
                             bool backToFront) {
  // Opaque by shader, material, then near to far; transparent far to near. Small keys are
  // sorted, not the draws (each carries a matrix); the index keeps equal keys in order.
  sortKeys_.clear();
  for (size_t i = 0; i < draws.size(); ++i) {
    const DrawItem& d = draws[i];
    const auto index = static_cast<std::uint32_t>(i);
    sortKeys_.push_back(backToFront ? SortKey{nullptr, nullptr, -d.distance, index}
                                    : SortKey{d.shader, d.material, d.distance, index});
  }
  std::sort(sortKeys_.begin(), sortKeys_.end(), [](const SortKey& a, const SortKey& b) {
    if (a.shader != b.shader) return std::less<>()(a.shader, b.shader);
    if (a.material != b.material) return std::less<>()(a.material, b.material);
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
  });
  order.clear();
  for (const SortKey& k : sortKeys_) order.push_back(k.index);
}

void RenderSystem::CollectLighting(const View& view, CameraPass& pass,
                                   std::vector<int>& projectorIgnore) {
  PassLighting& L = pass.lighting;
  L.ambient = lighting_.ambientLight;
  L.fog = lighting_.fog && lighting_.fogDensity > 0;
  L.fogColor = lighting_.fogColor;
  L.fogDensity = lighting_.fogDensity;
  if (Light* s = sun()) {
    L.hasSun = true;
    L.sunDirection = glm::normalize(s->transform().forward());
    L.sunColor = Vec3(s->color.r, s->color.g, s->color.b) * s->intensity;
  }

  // The nearest lights whose range reaches into the view; only those chosen are read in full.
  struct Near {
    float distance;
    std::uint32_t index;
    Vec3 position;
  };
  std::vector<Near> near;
  for (size_t i = 0; i < lights_.size(); ++i) {
    const Light* l = lights_[i];
    if (l->type == LightType::Directional || l->range <= 0 || !l->isActiveAndEnabled()) continue;
    const Vec3 position = l->transform().position();
    const Vec3 r(l->range);
    if (!view.frustum.Intersects(position - r, position + r)) continue;
    near.push_back({Distance2(position, view.position), static_cast<std::uint32_t>(i), position});
  }
  const size_t keep =
      std::min(near.size(), static_cast<size_t>(std::max(options_.maxPointLights, 0)));
  std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(keep), near.end(),
                    [](const Near& a, const Near& b) {
                      return a.distance != b.distance ? a.distance < b.distance : a.index < b.index;
                    });
  for (size_t k = 0; k < keep; ++k) {
    const Light* l = lights_[near[k].index];
    PointLightData p;
    p.position = near[k].position;
    p.range = l->range;
    p.color = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
    p.direction = glm::normalize(l->transform().forward());
    if (l->type == LightType::Spot)
      p.spotCos = std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f));
    L.points.push_back(p);
  }

  struct Chosen {
    float distance;
    ProjectorData data;
    int ignore;
  };
  std::vector<Chosen> projs;
  for (Projector* p : projectors_) {
    if (!p->material || !p->isActiveAndEnabled()) continue;
    ProjectorData d;
    d.viewProjection = p->viewProjection();
    d.position = p->transform().position();
    d.farClip = p->farClipPlane;
    const Color c = p->material->color;
    d.color = Vec3(c.r, c.g, c.b) * c.a;
    d.cookie = p->material->mainTexture;
    projs.push_back({Distance2(d.position, view.position), d, p->ignoreLayers});
  }
  std::stable_sort(projs.begin(), projs.end(),
                   [](const Chosen& a, const Chosen& b) { return a.distance < b.distance; });
  for (size_t i = 0; i < projs.size() && static_cast<int>(i) < options_.maxProjectors; ++i) {
    L.projectors.push_back(projs[i].data);
    projectorIgnore.push_back(projs[i].ignore);
  }
}

void RenderSystem::CollectShadows(const View& view, CameraPass& pass) {
  Light* s = sun();
  if (!options_.shadows || !s || !s->shadows || view.target || options_.shadowDistance <= 0) return;
  const Camera& camera = *cameraStack_.back();
  const float distance = std::min(options_.shadowDistance, camera.farClipPlane);

  // A sphere around the part of the view that gets shadows.
  const Mat4 invView = glm::inverse(view.view);
  const Mat4 invProj = glm::inverse(view.projection);
  const Vec4 farClip = view.projection * Vec4(0, 0, -distance, 1);
  const float farNdc = std::clamp(farClip.z / farClip.w, -1.0f, 1.0f);
  Vec3 corners[8];
  Vec3 centre(0);
  int k = 0;
  for (const float z : {-1.0f, farNdc})
    for (const float y : {-1.0f, 1.0f})
      for (const float x : {-1.0f, 1.0f}) {
        const Vec4 p = invProj * Vec4(x, y, z, 1);
        corners[k] = Vec3(invView * Vec4(Vec3(p) / p.w, 1));
        centre += corners[k++];
      }
  centre /= 8.0f;
  float radius = 0;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  radius = std::ceil(radius);
  if (radius <= 0) return;

  // The light's orthographic box, snapped to whole texels so that shadows do not crawl.
  const Quat rot = s->transform().rotation();
  const float size = static_cast<float>(std::max(options_.shadowMapSize, 16));
  const float texel = 2 * radius / size;
  const Mat4 lightRot = ViewMatrix(Vec3(0), rot);
  Vec3 lc = Vec3(lightRot * Vec4(centre, 1));
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  centre = Vec3(glm::inverse(lightRot) * Vec4(lc, 1));
  constexpr float kBehind = 150;  // casters this far towards the sun still cast
  const Vec3 dir = glm::normalize(s->transform().forward());
  const Mat4 lightView = ViewMatrix(centre - dir * (radius + kBehind), rot);
  const Mat4 ortho = glm::orthoRH_NO(-radius, radius, -radius, radius, 0.0f, 2 * radius + kBehind);

  ShadowData& sd = pass.lighting.shadow;
  sd.enabled = true;
  sd.viewProjection = ortho * lightView;
  sd.texel = texel;
  const Frustum f = Frustum::FromMatrix(sd.viewProjection);

  const Renderer::Eye eye{view.position, view.right, view.up, view.forward};
  for (size_t i = 0; i < renderers_.size(); ++i) {
    if (batchedAt_[i]) continue;
    Renderer* r = renderers_[i];
    // The view's record first: most renderers fail the box test without being read at all.
    const ViewBounds* vb =
        i < viewBounds_.size() && viewBounds_[i].renderer == r && viewBounds_[i].view == viewCount_
            ? &viewBounds_[i]
            : nullptr;
    Bounds b;
    if (vb && viewRecordsFresh_) {
      if (!vb->rendered) continue;
      b = vb->bounds;
    } else {
      if (!camera.RendersLayer(r->object().layer())) continue;
      b = vb && vb->rendered && vb->transformVersion == r->transform().version() ? vb->bounds
                                                                                 : r->bounds();
    }
    if (b.empty || !f.Intersects(b.min, b.max) || !r->castShadows) continue;
    Mat4 model(1.0f);
    bool streamed = false;
    const Mesh* mesh = r->GeometryFor(eye, model, streamed);
    if (!mesh || streamed) continue;
    for (size_t i = 0; i < r->materials_.size(); ++i) {
      const auto& m = r->materials_[i].asset;
      if (!m || ShaderOf(*m).transparent()) continue;
      DrawItem d;
      d.mesh = mesh;
      d.submesh = std::min(static_cast<int>(i), mesh->subMeshCount() - 1);
      d.material = m.get();
      d.model = model;
      sd.casters.push_back(d);
    }
  }
  const std::vector<const StaticBatch*>& batches = batcher_.batches();
  for (const StaticCell& cell : batcher_.cells()) {
    if (cell.bounds.empty || !f.Intersects(cell.bounds.min, cell.bounds.max)) continue;
    const bool cellInside = f.Contains(cell.bounds.min, cell.bounds.max);
    for (const StaticCell::Entry& e : cell.batches) {
      if (!e.castShadows || !camera.RendersLayer(e.layer)) continue;
      if (!cellInside && !f.Intersects(e.bounds.min, e.bounds.max)) continue;
      const StaticBatch* b = batches[e.batch];
      if (ShaderOf(*b->material).transparent()) continue;
      DrawItem d;
      d.mesh = b->mesh.get();
      d.material = b->material.get();
      sd.casters.push_back(d);
    }
  }
}

void RenderSystem::CountPass(const CameraPass& pass) {
  auto count = [&](const std::vector<DrawItem>& items) {
    for (const DrawItem& d : items)
      stats_.triangles += static_cast<long long>(d.mesh->GetTriangles(d.submesh).size() / 3);
    stats_.sceneDrawCalls += static_cast<int>(items.size());
  };
  count(pass.opaque);
  count(pass.transparent);
  if (pass.clear == CameraClearFlags::Skybox && pass.sky) ++stats_.skyDrawCalls;
  if (pass.lighting.shadow.enabled)
    stats_.shadowDrawCalls += static_cast<int>(pass.lighting.shadow.casters.size());
}

// ---- overlay ---------------------------------------------------------------------------

void RenderSystem::BuildOverlay() {
  BuildOverlayGeometry(std::span<const OverlayFrame>(overlayFrames_.data(), overlayCount_),
                       static_cast<float>(screenWidth()), static_cast<float>(screenHeight()),
                       overlay_);
}

// ---- captures --------------------------------------------------------------------------

std::string RenderSystem::ResolveCapturePath(const std::string& path) const {
  const std::filesystem::path p(path);
  if (p.is_absolute() || options_.captureFolder.empty()) return path;
  return (std::filesystem::path(options_.captureFolder) / p).string();
}

void RenderSystem::CaptureScreenshot(const std::string& path) {
  pendingCaptures_.push_back(path);
}

bool RenderSystem::SaveLastFrame(const std::string& path, std::string& why) {
  auto image = backend_->ReadScreen();
  if (!image) {
    why = "no frame to save: nothing is drawn without a GPU (headless run)";
    return false;
  }
  return WritePngFile(*image, ResolveCapturePath(path), why);
}

std::shared_ptr<Texture> RenderSystem::ReadScreen() {
  return backend_->ReadScreen();
}

std::shared_ptr<Texture> RenderSystem::ReadPixels(const RenderTexture& texture, CubeFace face) {
  return backend_->ReadTexture(texture, texture.isCube() ? static_cast<int>(face) : -1);
}

}  // namespace engine
