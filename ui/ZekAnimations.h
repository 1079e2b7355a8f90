#pragma once

#include <string>
#include <vector>

namespace eng {
class Animate;
}

// Frame animations from frame names. Frames that are missing show as empty frames.

// Frames prefix + i + ".png" for i = start + 1 ... start + count, `delay` seconds each; kept in
// the animation cache under prefix + start and taken from there on later calls.
eng::Animate* zek_CreateAni(const std::string& prefix, int start, int count, float delay,
                            bool restoreFirstFrame);
// The same from frame 1.
eng::Animate* zek_CreateAni(const std::string& prefix, int count, float delay, bool restoreFirstFrame);
// The listed frames, not cached.
eng::Animate* zek_CreateAni(const std::vector<std::string>& frames, float delay, bool restoreFirstFrame);
// The same after loading the frames of the atlas `plist`.
eng::Animate* zek_CreateAniFromPlist(const std::string& plist, const std::string& prefix, int start,
                                     int count, float delay, bool restoreFirstFrame);
eng::Animate* zek_CreateAniFromPlist(const std::string& plist, const std::string& prefix, int count,
                                     float delay, bool restoreFirstFrame);
