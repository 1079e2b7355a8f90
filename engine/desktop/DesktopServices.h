#pragma once

namespace eng::desktop {

// Puts the desktop behind the engine's platform seam: Pango text, SDL2_mixer sound, SDL's
// message box, the process locale. Every desktop program calls it once before the engine does
// anything (the desktop wiring does it when the program starts); calling it again is harmless.
void installServices();

}  // namespace eng::desktop
