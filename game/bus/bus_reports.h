#pragma once
// The drive as the bus body sees it: what the bus reports (a stop's doors opened and closed,
// a crash, a traffic-light zone left, the end of the route) and the little it asks back (its
// controller for the speed, the camera it shakes, whether a stop is the one to serve, the
// leg allowances). The gameplay controller implements it; the bus knows nothing else of the
// drive, so the bus builds and is tested without it.
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace game {

class CameraControl;
class StopZone;
class VehicleController;

class BusReports : public engine::Component {
 public:
  // ---- what the bus asks -------------------------------------------------------------
  virtual VehicleController* Controller() const = 0;
  virtual CameraControl* Camera() const = 0;
  // Whether this stop's zone offers the doors now: in a career drive only the next stop of
  // the route does, once; the finish comes last.
  virtual bool OffersDoors(const StopZone& stop) const = 0;
  // Stops reached so far in this drive.
  virtual int StopsReached() const = 0;
  // The time allowed for leg `leg` (0: start to the first stop), if the route has it.
  virtual std::optional<int> LegAllowance(int leg) const = 0;

  // ---- the stop cycle ----------------------------------------------------------------
  // The doors opened at a stop (true), or have closed again with the bus ready to leave.
  virtual void BusStop(bool on) = 0;
  // One more stop reached; returns the new count.
  virtual int AdvanceStop() = 0;
  // A group of passengers was taken on at the stop just opened.
  virtual void CountBoarding(int passengers) = 0;
  // The leg that starts now has this many seconds.
  virtual void StartLeg(int seconds) = 0;

  // ---- events ------------------------------------------------------------------------
  virtual void Crash() = 0;
  virtual void PlayScarySounds() = 0;
  virtual void PopupXP(const std::string& msg, int col, int xps) = 0;
  virtual void WinFail(bool win, const std::string& msg) = 0;

  // ---- the HUD the bus's state shows on ----------------------------------------------
  // The doors button; `attention` plays its attention animation (the bus has just arrived).
  virtual void ShowDoorsButton(bool shown, bool attention) = 0;
  // The doors button's face: open (false) or close (true), offered once everyone is seated.
  virtual void ShowDoorsFace(bool close) = 0;
  // The letterbox bars shown while the doors are open.
  virtual void ShowLetterbox(bool shown) = 0;
  // One side's indicator lamp on the HUD: -1 left, 1 right.
  virtual void ShowBlinker(int side, bool lit) = 0;
  virtual void ShowHazards(bool on) = 0;
  // The rain on the inside of the glass, when the weather has any.
  virtual void ShowInteriorRain(bool on) = 0;
};

}  // namespace game
