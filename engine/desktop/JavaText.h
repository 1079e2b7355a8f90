#pragma once

#include <string>

namespace eng::desktop {

// Labels drawn by the phone's Java side (org/hostapp/phone/PhoneText in the host jar, "" = next
// to the executable) instead of Pango, in a JVM started for it if none runs. False, with one log
// line naming what is missing, when it cannot be: then the rasterizer installed before stays.
bool useJavaText(const std::string& hostJar = "");

}  // namespace eng::desktop
