#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
}

// Saves a picture of `node` (its content size) as a PNG in the writable folder, replacing the
// picture saved before (remembered under "preSaveImageFile"). An empty name becomes the local
// time ("2026_12_23_17_30_5.png"). When saved: `done` runs, and with `copyToAlbum` the platform
// copies it into the photo album, telling the player how that went when `showResult` is set.
// A name that is not a plain file name is refused (logged), so nothing is written elsewhere.
// Returns whether the picture was written.
bool zek_SaveToFile(eng::Node* node, std::function<void()> done, const std::string& fileName,
                    bool copyToAlbum, bool showResult);
bool zek_SaveToFile(const std::string& fileName, eng::Node* node, bool copyToAlbum, bool showResult,
                    std::function<void()> done);
