#pragma once
// The multiplayer room a run is in when the command line asks for one (--host, --join): opens
// it on the engine's room service, gives a hosted room its map (the map byte every guest
// starts on), keeps a room server's events drained, says when the room has ended a guest's
// run, and at the end of the run takes leave of the room and says how it stood:
//
//   multiplayer: players=N replicas=M sent=S received=R dropped=D
//   bus: name=NAME x=... y=... z=...          (the run's own bus, when it has one)
//   replica: name=NAME x=... y=... z=...      (one line per replica)
//
// A guest that leaves because the host closes the room first sends its bus's last pose and
// says goodbye, and hears the others' goodbyes before it reports, so that every guest's
// replica of another stands where that guest's bus stopped. A host reports as it closes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace engine {
class Engine;
namespace net {
class RoomService;
}
}  // namespace engine

namespace app {

class RoomSession {
 public:
  // Opens the room the options ask for on the engine's room service; nothing, with the reason
  // in `error`, when the port cannot be had or the address does not resolve.
  static std::unique_ptr<RoomSession> Open(engine::Engine& engine, engine::net::RoomService& rooms,
                                           const Options& options, std::string& error);

  // Hosting without a window: a room server, with no scene and no bus of its own.
  bool dedicated() const { return dedicated_; }
  // After every frame: a room server has no game to hand its events to.
  void AfterFrame();
  // A headless guest's run is over once the host closes the room (or the room is lost).
  bool EndsRun() const;

  // Leaves the room and returns the lines that say how it stood (and, with `stats`, a line of
  // its traffic: bytes each way and the process's CPU seconds).
  std::vector<std::string> Finish(bool stats, double wallSeconds);

 private:
  RoomSession(engine::Engine& engine, engine::net::RoomService& rooms, bool dedicated,
              bool headless)
      : engine_(engine), rooms_(rooms), dedicated_(dedicated), headless_(headless) {}

  std::vector<std::string> Lines(bool stats, double wallSeconds) const;
  // A guest at the room's close: its last pose and goodbye, then the others' goodbyes.
  void TakeLeave(double waitSeconds);

  engine::Engine& engine_;
  engine::net::RoomService& rooms_;
  bool dedicated_;
  bool headless_;
};

}  // namespace app
