/*
 * Writes the colour each frame, so a changed carColor shows at the next Update; a missing renderer
 * or material is skipped.
 */
#include "game/bus/car_color.h"

#include "engine/core/object.h"
#include "engine/render/renderer.h"

namespace game {

KB_COMPONENT(CarColor)

void CarColor::Awake() {
  carRenderer = object().GetComponent<engine::MeshRenderer>();
}

void CarColor::Update() {
  if (engine::MeshRenderer* r = carRenderer.get())
    if (const auto m = r->material()) m->color = carColor;
}

}  // namespace game
