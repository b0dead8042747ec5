#include "content/buses/buses_writer.h"

#include "content/buses/bus_catalog.h"
#include "content/buses/bus_kit.h"
#include "content/buses/bus_template.h"
#include "engine/assets/object_template.h"

namespace content {
namespace buses {
namespace {

// Checked against the components' reflection tables before it is written.
void WriteChecked(ContentWriter& out, const std::string& path, const engine::Json& data) {
  engine::ErrorList errors;
  if (!engine::ObjectTemplate::Parse(data, path, errors)) {
    for (const std::string& e : errors.errors()) out.AddError(e);
    return;
  }
  out.WriteJson(path, data);
}

}  // namespace

std::string DrivenPath(int bus) {
  return "Vehicles/bus" + std::to_string(bus);
}
std::string GaragePath(int bus) {
  return "VehiclesGarage/bus" + std::to_string(bus);
}
std::string RemotePath(int bus) {
  return "VehiclesMultiplayer/bus" + std::to_string(bus);
}

}  // namespace buses

void WriteBuses(ContentWriter& out, std::uint64_t seed) {
  pieces::MaterialLibrary mats;
  pieces::BuildContext ctx{out, mats, seed};
  buses::BusKit kit(ctx);
  for (const buses::BusSpec& bus : buses::Fleet()) {
    buses::WriteChecked(out, buses::DrivenPath(bus.number), buses::DrivenBus(kit, bus));
    buses::WriteChecked(out, buses::GaragePath(bus.number), buses::GarageBus(kit, bus));
    buses::WriteChecked(out, buses::RemotePath(bus.number), buses::RemoteBus(kit, bus));
  }
  mats.WriteAll(out);
}

std::vector<std::string> BusPaths() {
  std::vector<std::string> paths;
  for (int n = 0; n < buses::kBusCount; ++n)
    for (const std::string& p : {buses::DrivenPath(n), buses::GaragePath(n), buses::RemotePath(n)})
      paths.push_back(p);
  return paths;
}

}  // namespace content
