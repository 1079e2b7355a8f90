#pragma once

#include <string>
#include <vector>

namespace eng {

// Local values of a bone: position (y up), scale, rotation (degrees clockwise), opacity 0..255.
struct BonePose {
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    float opacity = 255;
};

struct BoneKeyframe {
    int frame = 0;
    BonePose pose;
    // True: values move linearly to the next keyframe's; false: they hold until it.
    bool tween = true;
    bool hasDisplay = false;
    std::string display;  // from this keyframe on, when hasDisplay ("" shows nothing)
};

struct BoneData {
    std::string name;
    int parent = -1;      // index into the bones, -1 for the root
    std::string display;  // sprite frame name, "" for none
    BonePose setup;
};

struct FrameEventData {
    int frame = 0;
    std::string name;
};

struct MovementData {
    std::string name;
    int duration = 0;  // frames at the armature's frame rate
    bool loop = false;
    // Per bone index; an empty track keeps the bone at its set-up pose.
    std::vector<std::vector<BoneKeyframe>> tracks;
    std::vector<FrameEventData> events;  // by ascending frame
};

// A bone's state at one moment of a movement.
struct BoneState {
    BonePose pose;
    std::string display;
};

// A skeletal animation file: bones in drawing order, movements with keyframes per bone and
// frame events.
struct ArmatureData {
    std::string name;
    float frameRate = 60;
    std::vector<std::string> atlases;  // relative to the file's folder
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    const MovementData* movement(const std::string& name) const;
    int boneIndex(const std::string& name) const;

    // Every bone's state `frame` frames (fractions allowed) into `movement`.
    std::vector<BoneState> poseAt(const MovementData& movement, float frame) const;
    // The same into `states`, reusing its storage (a playing armature allocates nothing).
    void poseAt(const MovementData& movement, float frame, std::vector<BoneState>& states) const;
    // The set-up pose.
    std::vector<BoneState> setupPose() const;
    void setupPose(std::vector<BoneState>& states) const;

    // Parses the JSON text; false with `error` saying what is wrong (bad JSON, a bone whose
    // parent is unknown or that is its own ancestor, a track of an unknown bone, keyframes out of
    // order, a movement without a positive duration, a number out of range: a frame beyond a
    // million, a frame rate above 1000, a value no float holds).
    static bool parse(const std::string& json, ArmatureData& data, std::string* error = nullptr);
};

}  // namespace eng
