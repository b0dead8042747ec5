// The garage's controls: the steps through the fleet, the buttons that choose or unlock the
// bus on show, and its figures.
#include "content/scenes/menu/menu_panels.h"
#include "content/scenes/menu/menu_style.h"

namespace content::scenes::menu {
namespace {

// A figure of the bus: its caption and its value on one line.
Json Figure(const std::string& name, float y, const std::string& caption) {
  // The row gets the name with "_row" added and the value label keeps the bare name;
  // GarageController relies on both when it builds its paths.
  Json row = Object(name + "_row");
  AddComponent(row, Widget("UiPanel", At("Center", "Top", 0, y, 340, 44)));
  AddChild(row, Colored(Text("caption", MiddleLeft(0, 0, 200, 40), caption, 22, true, "MiddleLeft"),
                        Dim()));
  AddChild(row, Text(name, MiddleRight(0, 0, 160, 40), "", 26, true, "MiddleRight"));
  return row;
}

Json BusInfo() {
  Json o = Box("Panel_BusInfo", MiddleLeft(30, 40, 380, 400));
  // The model, the price and the figures start as empty labels, because their text depends on the
  // bus on show. VehicleChooser holds a reference to each of them.
  AddChild(o, Colored(Text("val_model", TopCenter(0, 18, 340, 48), "", 32, true), Accent()));
  AddChild(o, Text("vehicle_price", TopCenter(0, 72, 340, 70), "", 26, true));
  // Rows are 44 high and their centres 48 apart, which leaves 4 between them. A further row at 350
  // would cover 328 to 372 and run into the hint, which starts at 400 - 14 - 46 = 340.
  AddChild(o, Figure("val_horsepower", 158, "POWER"));
  AddChild(o, Figure("val_torque", 206, "TORQUE"));
  AddChild(o, Figure("val_maxpassengers", 254, "PASSENGERS"));
  AddChild(o, Figure("txt_UnlockAds", 302, "ADVERTS WATCHED"));
  AddChild(o, Colored(Text("hint", BottomCenter(0, 14, 340, 46),
                           "XP unlocks a bus; adverts unlock it for good.", 17),
                      Dim()));
  AddChild(o, CommandButton("btn_close", TopRight(6, 6, 56, 56), "\u2715", 24, "bus_info_close",
                            Look::Quiet));
  return o;
}

}  // namespace

Json GaragePanel() {
  Json o = FullScreen("Panel_ChooseBus", false);
  AddChild(o, Colored(Text("title", TopRight(30, 28, 400, 50), "GARAGE", 36, true, "MiddleRight"),
                      Accent()));
  AddChild(o, BusInfo());
  // This button is a sibling of the info box, not a child, so hiding the box leaves it in place.
  // It ends 168 above the middle of the screen and the box starts 160 above it.
  AddChild(
      o, CommandButton("btn_info", MiddleLeft(30, -200, 72, 64), "i", 30, "bus_info", Look::Quiet));

  // The bottom bar, under the bus.
  Json bar = Object("bar");
  AddComponent(bar, Widget("UiPanel", At("Center", "Bottom", 200, -70, 760, 100)));
  AddChild(bar, CommandButton("btn_prev", MiddleLeft(0, 0, 110, 96), "\u25C0", 40, "prev_bus"));
  AddChild(bar, CommandButton("btn_next", MiddleRight(0, 0, 110, 96), "\u25B6", 40, "next_bus"));
  // The select and purchase buttons share one rectangle, so just one of them may be active at a
  // time. The scene starts with select; VehicleChooser has references to both.
  Json select = CommandButton("btn_select", Centered(0, 0, 480, 96), "DRIVE THIS BUS", 32,
                              "select_bus", Look::Primary);
  select["components"][0]["defaultFocus"] = true;
  AddChild(bar, std::move(select));
  Json purchase = CommandButton("btn_purchase", Centered(0, 0, 480, 96), "WATCH ADVERTS TO UNLOCK",
                                26, "purchase_bus");
  purchase["active"] = false;
  // Both buttons ask for the default focus, so whichever one is active can take it.
  purchase["components"][0]["defaultFocus"] = true;
  AddChild(bar, std::move(purchase));
  AddChild(o, std::move(bar));
  AddChild(o, CommandButton("btn_share_unlock", At("Center", "Bottom", 200, -190, 480, 80),
                            "SHARE TO UNLOCK", 26, "share_unlock_bus"));
  return o;
}

}  // namespace content::scenes::menu
