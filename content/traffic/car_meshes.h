#pragma once
// The meshes of a traffic car, each as the MeshFilter and MeshRenderer data that draw it:
// the painted body (one material, the one the AI car repaints), the details (glazing,
// lenses, grille, plates, trim, wheel arches and the kind's own extras such as a roof sign
// or a box body), a wheel, the lit lamps (each a lens-sized glowing plate with a soft halo,
// switched on and off as objects) and the soft shadow under the car; and the same for the
// lorry's semi-trailer.
#include <vector>

#include "content/traffic/car_designs.h"
#include "content/traffic/traffic_kit.h"

namespace content::traffic {

using Components = std::vector<Json>;

Components BodyMesh(TrafficKit& kit, const CarSpec& car, const CarDesign& design);
Components DetailsMesh(TrafficKit& kit, const CarSpec& car, const CarDesign& design);
Components WheelMesh(TrafficKit& kit, float radius, float width);

enum class LampKind { Head, Tail, Brake, Indicator };
// A lit lamp the size of a lens, facing +z, with its halo; the mesh's origin lies
// LampOriginDrop below the lens's middle.
Components LampMesh(TrafficKit& kit, LampKind kind, const EndRect& lens);
float LampOriginDrop(LampKind kind, const EndRect& lens);
// How far in front of its end face a lit lamp stands: just clear of the lens.
inline constexpr float kLampLift = 0.009f;
// A unit square on the road with the shadow picture; the object scales it to the car.
Components ShadowMesh(TrafficKit& kit);

// The semi-trailer's body in one mesh, in the trailer's own frame (origin under the
// coupling).
Components TrailerMesh(TrafficKit& kit);
// Where the trailer's rear lamps sit, in its frame.
EndRect TrailerTail();
EndRect TrailerIndicator();

// The middle of a lamp's lens and the lens's size with the margin a lit plate overlaps it by.
Vec3 LensCentre(const EndRect& lens, bool rightSide);

}  // namespace content::traffic
