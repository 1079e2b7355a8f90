/*
 * Turns the JSON text of an armature file into ArmatureData and works out bone states from it.
 * parse() fills a local object, checking as it goes, and hands it over only when everything has
 * passed. The reading helpers return a fallback for a missing or wrongly typed value, while a
 * number out of range is reported through the bad string, which the caller has to test before
 * relying on the result. poseAt() starts from setupPose() and overwrites the bones that have
 * keyframes, leaning on the frame order and bone indices that parse() establishes.
 */
#include "engine/nodes/ArmatureData.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace eng {

namespace {

using Json = rapidjson::Value;

// Frame numbers and rates beyond these are a broken file (they would not fit an int, or would
// turn a looping movement into an endless loop), not a longer animation.
constexpr double kMaxFrames = 1e6;
constexpr double kMaxFrameRate = 1000;

// Gives at most six significant digits, so the frame limit reads 1e+06 in messages. Even a text as
// long as -1.79769e+308 fits the buffer.
std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A float, or `fallback` when absent; a number no float holds names its key in `bad`.
float numberOr(const Json& object, const char* key, float fallback, std::string& bad) {
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsNumber())
        return fallback;
    double value = member->value.GetDouble();
    // The negated comparison makes a NaN fail as well. It has to come before the cast, since
    // converting a double beyond the float range, such as 1e39, is undefined.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
        // The first offending number is the one reported; later ones do not replace it.
        if (bad.empty())
            bad = "\"" + std::string(key) + "\" " + numberText(value) + " is out of range";
        return fallback;
    }
    return float(value);
}

// A frame number within +-kMaxFrames, or `fallback` when absent; one beyond it names itself in `bad`.
int framesOr(const Json& object, const char* key, int fallback, std::string& bad) {
    auto member = object.FindMember(key);
    if (member == object.MemberEnd() || !member->value.IsNumber())
        return fallback;
    double value = member->value.GetDouble();
    if (!(std::fabs(value) <= kMaxFrames)) {
        if (bad.empty())
            bad = "\"" + std::string(key) + "\" " + numberText(value) + " is beyond " +
                  numberText(kMaxFrames) + " frames";
        return fallback;
    }
    // Fractions are cut towards zero, so 12.9 becomes frame 12. The limit above guarantees that
    // the value fits an int.
    return int(value);
}

// A value of another type counts as absent. The text is copied as a C string, so an escaped NUL in
// the JSON ends it.
std::string stringOr(const Json& object, const char* key, const std::string& fallback) {
    auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsString() ? member->value.GetString() : fallback;
}

// Only true and false count; a number such as 1 gives the fallback.
bool boolOr(const Json& object, const char* key, bool fallback) {
    auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsBool() ? member->value.GetBool() : fallback;
}

// The result points into the parsed document and is valid only while that exists unchanged.
const Json* arrayOf(const Json& object, const char* key) {
    auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsArray() ? &member->value : nullptr;
}

// Each missing field takes the fallback's value. Keyframes pass their bone's set-up pose, so one
// that gives only a rotation keeps the bone's position, scale and opacity.
BonePose poseOf(const Json& object, const BonePose& fallback, std::string& bad) {
    BonePose pose;
    pose.x = numberOr(object, "x", fallback.x, bad);
    pose.y = numberOr(object, "y", fallback.y, bad);
    pose.scaleX = numberOr(object, "scaleX", fallback.scaleX, bad);
    pose.scaleY = numberOr(object, "scaleY", fallback.scaleY, bad);
    pose.rotation = numberOr(object, "rotation", fallback.rotation, bad);
    // Opacity is clamped rather than refused: 300 is read as 255.
    pose.opacity = std::clamp(numberOr(object, "opacity", fallback.opacity, bad), 0.0f, 255.0f);
    return pose;
}

// Rotation is mixed as a plain number, not along the shorter arc: halfway from 350 to 10 is 180.
// This also lets two keyframes describe several full turns.
BonePose lerp(const BonePose& a, const BonePose& b, float t) {
    auto mix = [t](float from, float to) { return from + (to - from) * t; };
    return BonePose{mix(a.x, b.x),
                    mix(a.y, b.y),
                    mix(a.scaleX, b.scaleX),
                    mix(a.scaleY, b.scaleY),
                    mix(a.rotation, b.rotation),
                    mix(a.opacity, b.opacity)};
}

}  // namespace

// The first match wins. The pointer refers into the movements vector, so it is valid only while
// that is neither changed nor destroyed.
const MovementData* ArmatureData::movement(const std::string& movementName) const {
    for (const MovementData& m : movements) {
        if (m.name == movementName) {
            return &m;
        }
    }
    return nullptr;
}

// Returns -1 for an unknown name; parse() relies on this to detect duplicate bones, unknown
// parents and tracks without a bone.
int ArmatureData::boneIndex(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == boneName) {
            return int(i);
        }
    }
    return -1;
}

std::vector<BoneState> ArmatureData::setupPose() const {
    std::vector<BoneState> states;
    setupPose(states);
    return states;
}

// Elements are overwritten in place, so a caller that passes the same vector each time reuses its
// storage and nothing of an earlier pose remains.
void ArmatureData::setupPose(std::vector<BoneState>& states) const {
    states.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        states[i].pose = bones[i].setup;
        states[i].display = bones[i].display;
    }
}

std::vector<BoneState> ArmatureData::poseAt(const MovementData& m, float frame) const {
    std::vector<BoneState> states;
    poseAt(m, frame, states);
    return states;
}

void ArmatureData::poseAt(const MovementData& m, float frame, std::vector<BoneState>& states) const {
    // Bones with an empty track, or with an index past the end of the tracks, keep the values
    // written here.
    setupPose(states);
    for (size_t bone = 0; bone < bones.size() && bone < m.tracks.size(); ++bone) {
        const std::vector<BoneKeyframe>& track = m.tracks[bone];
        if (track.empty()) {
            continue;
        }
        // The last keyframe at or before `frame` (the first one before the track starts).
        size_t k = 0;
        // With keyframes at 0, 10 and 20, frame 14 stops at k = 1. A frame before the first
        // keyframe leaves k at 0.
        while (k + 1 < track.size() && float(track[k + 1].frame) <= frame) {
            ++k;
        }
        const BoneKeyframe& key = track[k];
        BonePose pose = key.pose;
        // Outside the track's range the nearest keyframe's pose holds unchanged. Inside it, frame
        // 14 between keyframes at 10 and 20 gives t = 0.4. The divisor is positive because parse()
        // insists on strictly ascending frames.
        if (key.tween && k + 1 < track.size() && frame > float(key.frame)) {
            const BoneKeyframe& next = track[k + 1];
            float t = (frame - float(key.frame)) / float(next.frame - key.frame);
            pose = lerp(key.pose, next.pose, std::clamp(t, 0.0f, 1.0f));
        }
        states[bone].pose = pose;
        // Displays switch instead of blending: the last keyframe reached that names one wins. With
        // "a" at 0, none at 10 and "b" at 20, frame 14 shows "a". The max makes the first
        // keyframe's display apply before the track starts, just as its pose does.
        for (size_t d = 0;
             d < track.size() && float(track[d].frame) <= std::max(frame, float(track[0].frame)); ++d) {
            if (track[d].hasDisplay) {
                states[bone].display = track[d].display;
            }
        }
    }
}

bool ArmatureData::parse(const std::string& json, ArmatureData& data, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    if (document.HasParseError()) {
        return fail(std::string("bad JSON at offset ") + std::to_string(document.GetErrorOffset()) + ": " +
                    rapidjson::GetParseError_En(document.GetParseError()));
    }
    if (!document.IsObject()) {
        return fail("the root is not an object");
    }
    ArmatureData out;
    // The first number out of range, if any: the file is refused with it.
    std::string bad;
    out.name = stringOr(document, "name", "");
    if (out.name.empty()) {
        return fail("no name");
    }
    out.frameRate = numberOr(document, "frameRate", 60, bad);
    // Tested before the range check because numberOr() has put 60 in place of the bad value, which
    // would pass.
    if (!bad.empty()) {
        return fail(bad);
    }
    // A rate of zero would never advance a movement, and a negative one would run it backwards.
    if (out.frameRate <= 0 || out.frameRate > kMaxFrameRate) {
        return fail("frameRate " + numberText(out.frameRate) + " is outside (0, " +
                    numberText(kMaxFrameRate) + "]");
    }
    if (const Json* atlases = arrayOf(document, "atlases")) {
        for (const Json& atlas : atlases->GetArray()) {
            // Entries that are not strings are skipped without refusing the file.
            if (atlas.IsString()) {
                out.atlases.emplace_back(atlas.GetString());
            }
        }
    }

    auto armature = document.FindMember("armature");
    const Json* bones = armature != document.MemberEnd() && armature->value.IsObject()
                            ? arrayOf(armature->value, "bones")
                            : nullptr;
    if (!bones) {
        return fail("no armature bones");
    }
    // Parent names are kept aside until every bone has been read, since a parent may come after
    // its child in drawing order.
    std::vector<std::string> parents;
    for (const Json& bone : bones->GetArray()) {
        if (!bone.IsObject()) {
            return fail("a bone is not an object");
        }
        BoneData b;
        b.name = stringOr(bone, "name", "");
        b.display = stringOr(bone, "display", "");
        b.setup = poseOf(bone, BonePose{}, bad);
        if (!bad.empty()) {
            return fail("bone \"" + b.name + "\": " + bad);
        }
        // Checked before the bone is added, or it would find itself. Names must be unique because
        // parents and tracks refer to bones by name.
        if (b.name.empty() || out.boneIndex(b.name) >= 0) {
            return fail("a bone without a name or with the name of another: \"" + b.name + "\"");
        }
        parents.push_back(stringOr(bone, "parent", ""));
        out.bones.push_back(b);
    }
    for (size_t i = 0; i < out.bones.size(); ++i) {
        if (parents[i].empty()) {
            continue;
        }
        out.bones[i].parent = out.boneIndex(parents[i]);
        if (out.bones[i].parent < 0) {
            return fail("bone \"" + out.bones[i].name + "\" has an unknown parent \"" + parents[i] + "\"");
        }
    }
    for (size_t i = 0; i < out.bones.size(); ++i) {
        size_t steps = 0;
        for (int p = out.bones[i].parent; p >= 0; p = out.bones[size_t(p)].parent) {
            // Among n bones a chain without a cycle has at most n - 1 parents, so more than n
            // steps prove a cycle. Two bones that are each other's parent fail at the third step.
            // Armature::worldOf() recurses along these links and would not end on a cycle.
            if (++steps > out.bones.size()) {
                return fail("bone \"" + out.bones[i].name + "\" is its own ancestor");
            }
        }
    }

    if (const Json* movements = arrayOf(document, "movements")) {
        for (const Json& movement : movements->GetArray()) {
            if (!movement.IsObject()) {
                return fail("a movement is not an object");
            }
            MovementData m;
            m.name = stringOr(movement, "name", "");
            m.duration = framesOr(movement, "duration", 0, bad);
            m.loop = boolOr(movement, "loop", false);
            if (!bad.empty()) {
                return fail("movement \"" + m.name + "\": " + bad);
            }
            // A missing duration arrives here as 0 and is refused, as is 0.5, which was cut to 0.
            // Armature::update() subtracts the duration for each completed loop, so with zero it
            // would never finish.
            if (m.duration <= 0) {
                return fail("movement \"" + m.name + "\" has no positive duration");
            }
            // Gives every bone a track, empty until keyframes arrive, so that track and bone
            // indices match. The bone list must be complete by this point.
            m.tracks.resize(out.bones.size());
            auto tracks = movement.FindMember("tracks");
            if (tracks != movement.MemberEnd() && tracks->value.IsObject()) {
                for (const auto& track : tracks->value.GetObject()) {
                    int bone = out.boneIndex(track.name.GetString());
                    if (bone < 0 || !track.value.IsArray()) {
                        return fail("movement \"" + m.name + "\" has a track of an unknown bone \"" +
                                    track.name.GetString() + "\"");
                    }
                    const BonePose& setup = out.bones[size_t(bone)].setup;
                    for (const Json& key : track.value.GetArray()) {
                        if (!key.IsObject()) {
                            return fail("a keyframe is not an object");
                        }
                        BoneKeyframe k;
                        k.frame = framesOr(key, "frame", 0, bad);
                        k.pose = poseOf(key, setup, bad);
                        if (!bad.empty()) {
                            return fail("movement \"" + m.name + "\", a keyframe of \"" +
                                        track.name.GetString() + "\": " + bad);
                        }
                        k.tween = boolOr(key, "tween", true);
                        auto display = key.FindMember("display");
                        if (display != key.MemberEnd() && display->value.IsString()) {
                            // The flag tells a display of "", which hides the bone from this
                            // keyframe on, from a missing one, which leaves the earlier display in
                            // place.
                            k.hasDisplay = true;
                            k.display = display->value.GetString();
                        }
                        auto& keys = m.tracks[size_t(bone)];
                        // Equal frames are refused too, because poseAt() divides by the distance
                        // between neighbouring keyframes, and its searches stop at the first later
                        // one.
                        if (!keys.empty() && k.frame <= keys.back().frame) {
                            return fail("movement \"" + m.name + "\": keyframes of \"" +
                                        track.name.GetString() + "\" are not in ascending frames");
                        }
                        keys.push_back(k);
                    }
                }
            }
            if (const Json* events = arrayOf(movement, "events")) {
                for (const Json& event : events->GetArray()) {
                    // Entries that are not objects are skipped, unlike in the movement and
                    // keyframe lists, where they refuse the file.
                    if (event.IsObject()) {
                        m.events.push_back(
                            FrameEventData{framesOr(event, "frame", 0, bad), stringOr(event, "name", "")});
                        if (!bad.empty()) {
                            return fail("movement \"" + m.name + "\", an event: " + bad);
                        }
                    }
                }
                // The file may list events in any order. Playback delivers them in the order
                // stored here, and the stable sort keeps events on the same frame as the file has
                // them.
                std::stable_sort(
                    m.events.begin(), m.events.end(),
                    [](const FrameEventData& a, const FrameEventData& b) { return a.frame < b.frame; });
            }
            out.movements.push_back(std::move(m));
        }
    }
    // Only now is the caller's object replaced, so a failed parse leaves it as it was.
    data = std::move(out);
    return true;
}

}  // namespace eng
