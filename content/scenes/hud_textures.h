#pragma once
// The pictures of the driving HUD that glyphs cannot draw: the on-screen steering wheel, the
// two pedals and the rev counter's dial and needle. Drawn in code, written as PNG files.
#include "content/content_writer.h"

namespace content::scenes {

inline constexpr const char* kWheelTexture = "UI/steering_wheel";
inline constexpr const char* kGasPedalTexture = "UI/pedal_gas";
inline constexpr const char* kBrakePedalTexture = "UI/pedal_brake";
inline constexpr const char* kRpmDialTexture = "UI/rpm_dial";
inline constexpr const char* kRpmNeedleTexture = "UI/rpm_needle";

// The needle points along -x at rest (0 rpm) and turns clockwise by 130 degrees per
// 2500 rpm; the dial's marks follow that scale.
inline constexpr float kDegreesPer2500Rpm = 130;

void WriteHudTextures(ContentWriter& out);

}  // namespace content::scenes
