#pragma once

#include <functional>

namespace eng {
class Node;
}

// What a confirmed restart does: restart at once ("restart"), or, when the interstitial gates
// allow it, cover the game with the loading overlay and show an interstitial first.
namespace restart_flow {

// The overlay shown while the restart waits: it must call `start` once, some time after it is
// shown, and keep every touch from the game below. The game binds its loading screen here;
// until then a plain dark overlay that starts after 2 s stands in.
using LoadingFactory = std::function<eng::Node*(std::function<void()> start)>;
void setLoadingFactory(LoadingFactory factory);

// How long the overlay waits for the interstitial's closed report, in game time (frames stop
// while the app is in the background, so this runs out only once the game is in front again).
inline constexpr float kAdClosedTimeoutSeconds = 10;

// Restarts now, or after the loading overlay and an interstitial.
void run();

// A restart waits behind the overlay.
bool isWaiting();
// Forgets a waiting restart and removes its overlay.
void drop();

// The gates alone: true when the restart goes through the overlay.
bool wantsInterstitial(int score, int scoreLimit, int timeLimit, int lastFullTime, int now);

}  // namespace restart_flow
