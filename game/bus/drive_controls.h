#pragma once
// The drive as the driver's controls see it: the bus's reports, and what the on-screen
// buttons ask of the drive (pause, the tutorial pages, the engine start, the gearbox and
// signal faces, the end panel's rewards). The gameplay controller implements it. The
// special cars of the city's traffic (police, escort) read the bus and the drive's state
// through it too.
#include "game/bus/bus_reports.h"

namespace game {

class Vehicle;

class DriveControls : public BusReports {
 public:
  virtual Vehicle* Bus() const = 0;
  // The drive has started: the pedals work from now on.
  virtual bool Started() const = 0;
  // XP earned in this drive so far.
  virtual int DriveXp() const = 0;
  // The drive has ended (won or failed).
  virtual bool Ended() const = 0;
  // The drive is paused.
  virtual bool Paused() const = 0;

  virtual void Pause(bool on) = 0;
  virtual void Tutorial(bool close_tutorial) = 0;
  virtual void StartEngine() = 0;
  virtual void DrivingModeSet() = 0;
  virtual void ShowMultiplayerStats() = 0;
  virtual void OnRewardXpBonus() = 0;
  virtual void PassLevelAds() = 0;
  virtual void TurnSignals(int dir) = 0;
  virtual void HeadlightsPhase(int p) = 0;
  virtual void AutoGearSwitch(int g) = 0;
};

}  // namespace game
