#include "game/bus/vehicle_light.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace game {

KB_COMPONENT(VehicleLight)

void VehicleLight::TurnLight(bool on) {
  lit_ = on;
  engine::MeshRenderer* const renderer = object().GetComponent<engine::MeshRenderer>();
  const bool needsRenderer = interior_light || !halo;
  if (needsRenderer && !renderer && !warnedNoRenderer_) {
    // Content error: say so once, then keep working with what there is (the flares).
    warnedNoRenderer_ = true;
    engine::Log::Warningf("VehicleLight on '{}': no MeshRenderer, so its look cannot switch",
                          name());
  }

  if (interior_light) {
    if (renderer)
      if (const auto m = renderer->material())
        m->color = on ? interior_color_on : interior_color_normal;
    return;
  }

  if (renderer && !halo) {
    const std::shared_ptr<engine::Material>& m = on ? matOn.asset : matOff.asset;
    if (doubleMat)
      renderer->SetSharedMaterials({m, m});
    else
      renderer->SetSharedMaterial(m);
  }

  if (has_flares)
    for (const auto& f : flares)
      if (engine::Object* o = f.get()) o->SetActive(on);
}

}  // namespace game
