#pragma once

#include <string>
#include <vector>

// One entry of the start-up load list.
struct ResInfo {
    enum Kind : int {
        kImage = 0,        // into the texture cache
        kSpriteSheet = 1,  // its frames into the sprite-frame cache
        kSound = 2,        // preloaded effect
        kArmature = 3,     // skeletal animation data
        kParticle = 4,     // one particle system made to warm the caches
    };
    int type = kImage;
    std::string name;
};

// The 84 entries the splash screen loads, one per frame, in order.
std::vector<ResInfo> startupLoadList();

// Starts decoding the list's pictures on worker threads (the images, each sprite sheet's
// texture, named after its sheet, and the atlases of each folder of armatures), so that loading their entries
// later only registers them.
void prefetchResources(const std::vector<ResInfo>& list);

// Loads one entry by its kind; the outcome is not checked (a missing file is logged where it
// is read, and the splash goes on).
void loadResource(const ResInfo& info);

// Declares the pictures the game scene draws in turn as one shared texture page (once; the
// list's loading does it before its first picture).
void shareGameScenePage();
