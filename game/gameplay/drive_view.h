#pragma once
// The drive as an onlooker reads it (the demo driver, the result line of a run): the tally so
// far, where the drive stands and what the screen is asking of the player. Read only.
#include <string>

namespace game {

struct DriveTally {
  int xp = 0;
  int stops_served = 0;
  int stops_total = 0;  // the route's stops; 0 in a free ride
  int on_time = 0;
  int mistakes = 0;
  int passengers = 0;
  float km = 0;
};

class DriveView {
 public:
  virtual ~DriveView() = default;

  virtual DriveTally Tally() const = 0;
  // The drive has ended (won or failed); the end panel follows.
  virtual bool Ended() const = 0;
  // The end panel's buttons are up (they come a few seconds after the end).
  virtual bool EndButtonsShown() const = 0;
  virtual bool EndPanelShown() const = 0;
  // The end panel's title: "ROUTE COMPLETE!", "ROUTE FAIL!", "BUSTED!".
  virtual std::string EndTitle() const = 0;
  // The screen asks the player to choose the steering, or shows the tutorial's pages.
  virtual bool AsksSteering() const = 0;
  virtual bool ShowsTutorial() const = 0;
  // The driving panels (dashboard, pedals, steering) are on screen: not paused, not at a
  // stop with the doors open, no start panel up.
  virtual bool DrivingPanelsShown() const = 0;
  // The doors button is on screen.
  virtual bool OffersDoorsButton() const = 0;
  // The engine is starting (the start button was pressed a moment ago).
  virtual bool EngineStarting() const = 0;
  // The message on screen or waiting to be, "" when none.
  virtual std::string LastMessage() const = 0;
};

}  // namespace game
