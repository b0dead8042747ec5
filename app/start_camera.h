#pragma once
// The view a drive starts in when the command line asks for one: once a gameplay scene runs
// and its camera switcher has started, the switcher is put in that view, as pressing the
// camera button would.
#include <functional>

namespace engine {
class Engine;
}

namespace app {

class StartCamera {
 public:
  // The views of the switcher, in the order the camera button goes through them.
  static constexpr int kViews = 4;  // exterior, interior, top, second interior

  // Watches the engine's scene loads from now on; view is 0..kViews-1.
  StartCamera(engine::Engine& engine, int view);

  // Called after every frame: puts a new drive's camera in the view once it can.
  void AfterFrame();
  // True while a drive has loaded whose camera has not been put in the view yet.
  bool waiting() const { return pending_; }

 private:
  engine::Engine& engine_;
  int view_;
  bool pending_ = false;
};

}  // namespace app
