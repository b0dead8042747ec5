#pragma once
// The result line of a drive that no demo driver drives (a player's, or a replayed one):
// watches the scene loads for the gameplay scene, notes when each drive began, and reads the
// line from the drive's controller as the demo driver does.
#include <string>

namespace engine {
class Engine;
}

namespace app {

class DriveResult {
 public:
  // Watches the engine's scene loads from now on.
  explicit DriveResult(engine::Engine& engine);
  DriveResult(const DriveResult&) = delete;
  DriveResult& operator=(const DriveResult&) = delete;

  // "result: ..." for the drive under way (title "-" while its route still runs); empty when
  // the run is not in a drive.
  std::string Line() const;

 private:
  engine::Engine& engine_;
  double start_ = 0;
};

}  // namespace app
