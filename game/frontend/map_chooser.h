#pragma once
// The career map carousel: one element per map, in map-number order, each holding that map's
// picture and route list; only the one on show is active. Stepping wraps around and makes the
// map on show the drive's map.
#include <cstdint>
#include <vector>

#include "engine/assets/reflection.h"
#include "engine/core/component.h"

namespace game {

class MapChooser : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Object>> maps;
  std::int32_t currMap = 0;

  void NextMap();
  void PrevMap();

  template <class F>
  static void Reflect(F& f) {
    f.Field("maps", &MapChooser::maps);
  }

 private:
  void Show(int next);
};

}  // namespace game
