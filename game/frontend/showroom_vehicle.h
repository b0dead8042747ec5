#pragma once
// The figures shown beside a display bus in the garage. Data only: the values are set on
// each showroom template and read by the garage's panel of the bus's figures.
#include <cstdint>
#include <string>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"

namespace game {

class ShowroomVehicle : public engine::Component {
 public:
  std::int32_t horsepower = 0;
  std::int32_t torque = 0;  // N·m
  std::int32_t max_passengers = 0;
  std::string model;  // the model's name, shown over the figures

  template <class F>
  static void Reflect(F& f) {
    f.Field("horsepower", &ShowroomVehicle::horsepower);
    f.Field("torque", &ShowroomVehicle::torque);
    f.Field("max_passengers", &ShowroomVehicle::max_passengers);
    f.Field("model", &ShowroomVehicle::model);
  }
};

}  // namespace game
