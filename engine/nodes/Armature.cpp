/*
 * Plays named skeletal movements and draws the bones' sprite frames as textured quads. update()
 * turns elapsed time into a frame number, delivers the events passed on the way and, unless a
 * callback interrupts it, ends in applyPose(). That samples the bone states, resolves display
 * names to retained sprite frames and rebuilds the transforms draw() reads. init() must have
 * succeeded first, since playing and posing use the loaded data without checking it. Callbacks may
 * call play() or stop(); both change a counter by which a running update notices.
 */
#include "engine/nodes/Armature.h"

#include "engine/base/Redraw.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/nodes/ArmatureDataCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

namespace eng {

namespace {

// The key alone decides what counts as a repeat, and keys are kept until the process ends, so a
// missing name asked for again and again logs one line.
void logOnce(const std::string& key, const std::string& line) {
    static std::set<std::string> logged;
    if (logged.insert(key).second) {
        logText(line);
    }
}

// Scale acts first, then rotation, then translation, because the transform passed to concat
// applies before the one it is called on. A bone's own scale therefore does not stretch its x and
// y.
AffineTransform localTransform(const BonePose& pose) {
    return AffineTransform::translation(pose.x, pose.y)
        .concat(AffineTransform::rotation(pose.rotation))
        .concat(AffineTransform::scaling(pose.scaleX, pose.scaleY));
}

// The displayed image of a frame centred on the bone, moved by the frame's trim offset.
Rect frameRect(const SpriteFrame& frame) {
    const Size& size = frame.getRect().size;
    // The offset gives the centre, so half the size comes off: a 40 by 20 image with offset (3,
    // -2) gets the origin (-17, -12).
    return Rect(frame.getOffset().x - size.width / 2, frame.getOffset().y - size.height / 2, size.width,
                size.height);
}

}  // namespace

Armature::Armature() {
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Armature::~Armature() {
    // Each non-null entry carries one reference taken in applyPose().
    for (SpriteFrame* frame : _frames) {
        if (frame) {
            frame->release();
        }
    }
}

Armature* Armature::create(const std::string& name) {
    return makeAutoreleased<Armature>(name);
}

bool Armature::init(const std::string& name) {
    _data = ArmatureDataCache::getInstance().getArmatureData(name);
    if (!_data) {
        logOnce("armature:" + name, "Armature::create: no armature data named \"" + name + "\"");
        return false;
    }
    _frames.assign(_data->bones.size(), nullptr);
    _frameNames.assign(_data->bones.size(), "");
    // With a zero origin applyPose() leaves the bone transforms in armature space, where the
    // bounds below are measured.
    _origin = Vec2::ZERO;
    applyPose();

    // The content rectangle: every shown frame of the set-up pose.
    bool any = false;
    Rect bounds;
    for (size_t i = 0; i < _frames.size(); ++i) {
        if (!_frames[i]) {
            continue;
        }
        Rect box = _boneTransforms[i].apply(frameRect(*_frames[i]));
        // The first box replaces the default rectangle; uniting with that could stretch the bounds
        // to a place where nothing is shown.
        bounds = any ? bounds.unionWithRect(box) : box;
        any = true;
    }
    _origin = bounds.origin;
    setContentSize(bounds.size);
    // Computed again with the real origin, so that the bottom-left corner of the set-up pose lands
    // on the node's (0, 0).
    computeBoneTransforms();
    return true;
}

const std::string& Armature::getCurrentMovementName() const {
    static const std::string none;
    return _movement ? _movement->name : none;
}

void Armature::play(const std::string& movementName, int durationFrames, int loop) {
    Redraw::request();
    const MovementData* movement = _data->movement(movementName);
    if (!movement) {
        logOnce("movement:" + _data->name + "/" + movementName,
                "Armature::play: \"" + _data->name + "\" has no movement \"" + movementName + "\"");
        return;
    }
    // Points into _data, which this object keeps alive.
    _movement = movement;
    _frame = 0;
    // A movement of 30 frames stretched to 60 gives 0.5; squeezed to 15 it gives 2.
    _speed = durationFrames > 0 ? float(movement->duration) / float(durationFrames) : 1.0f;
    _loop = loop < 0 ? movement->loop : loop != 0;
    _playing = true;
    ++_playCount;
    applyPose();
    if (_movementEvent) {
        _movementEvent(this, MovementEventType::START, movement->name);
    }
}

void Armature::stop() {
    Redraw::request();
    // The movement and frame are kept, so the last pose stays and gotoFrame() still works.
    _playing = false;
    ++_playCount;
}

void Armature::gotoFrame(float frame) {
    if (!_movement) {
        return;
    }
    _frame = std::clamp(frame, 0.0f, float(_movement->duration));
    applyPose();
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

bool Armature::deliverEvents(float from, float to, bool includeEnd) {
    if (!_frameEvent) {
        return true;
    }
    // Taken before the first callback. Restarting the same movement counts as an interruption too,
    // which comparing movement pointers would miss.
    unsigned playCount = _playCount;
    bool running = _running;
    const MovementData* movement = _movement;
    for (const FrameEventData& event : movement->events) {
        float at = float(event.frame);
        // An event exactly at the end of the stretch is left to the next call, which starts there,
        // so it is not delivered twice. Only the final stretch of a movement that plays once
        // includes its end.
        if (at < from || at > to || (at == to && !includeEnd)) {
            continue;
        }
        _frameEvent(this, event.name, event.frame);
        if (_playCount != playCount || _running != running) {
            return false;
        }
    }
    return true;
}

void Armature::update(float dt) {
    if (!_playing || !_movement) {
        return;
    }
    // A callback may remove the armature from its parent, which may hold the last reference.
    retain();
    const unsigned playCount = _playCount;
    const bool running = _running;
    auto interrupted = [&] { return _playCount != playCount || _running != running; };
    const float duration = float(_movement->duration);
    float from = _frame;
    // At 60 frames a second and speed 0.5, a dt of 1/60 s advances half a frame.
    float to = _frame + dt * _data->frameRate * _speed;
    // Whole frames stay whole: float sums of 1/60 s would otherwise land just short of an event.
    if (std::fabs(to - std::round(to)) < 1e-3f) {
        to = std::round(to);
    }
    bool finished = false;
    bool stopped = false;
    // Each turn uses up the stretch to the movement's end. With duration 30, from 28 and to 65, it
    // delivers [28, 30), [0, 30) and [0, 5), reports LOOP_COMPLETE after each of the first two and
    // ends at frame 5. The loop finishes because parsing refuses durations that are not positive.
    while (!stopped) {
        if (to < duration) {
            stopped = !deliverEvents(from, to, false);
            _frame = to;
            break;
        }
        if (!_loop) {
            stopped = !deliverEvents(from, duration, true);
            _frame = duration;
            finished = true;
            break;
        }
        stopped = !deliverEvents(from, duration, false);
        if (stopped) {
            break;
        }
        from = 0;
        to -= duration;
        if (_movementEvent) {
            _movementEvent(this, MovementEventType::LOOP_COMPLETE, _movement->name);
            stopped = interrupted();
        }
    }
    if (!stopped) {
        if (finished) {
            // Cleared, and the last pose applied, before COMPLETE is reported: the callback sees
            // the final state and can start another movement without it being switched off here.
            _playing = false;
        }
        applyPose();
        if (finished && _movementEvent) {
            _movementEvent(this, MovementEventType::COMPLETE, _movement->name);
        }
    }
    release();
}

void Armature::applyPose() {
    Redraw::request();
    if (_movement)
        _data->poseAt(*_movement, _frame, _states);
    else
        _data->setupPose(_states);
    for (size_t i = 0; i < _states.size(); ++i) {
        const std::string& display = _states[i].display;
        // A name that found no frame is looked up again at every pose, so a frame added to the
        // cache later still appears.
        if (display == _frameNames[i] && (_frames[i] || display.empty())) {
            continue;
        }
        if (_frames[i]) {
            _frames[i]->release();
            _frames[i] = nullptr;
        }
        _frameNames[i] = display;
        if (!display.empty()) {
            _frames[i] = SpriteFrameCache::getInstance().getSpriteFrameByName(display);
            if (_frames[i]) {
                _frames[i]->retain();
            }
        }
    }
    computeBoneTransforms();
}

void Armature::computeBoneTransforms() {
    const size_t count = _data->bones.size();
    _world.resize(count);
    // The marks hold for one set of states only, so each pose starts afresh. _world has its full
    // size by now because worldOf() returns references into it.
    _worldDone.assign(count, 0);
    AffineTransform toNode = AffineTransform::translation(-_origin.x, -_origin.y);
    _boneTransforms.resize(count);
    for (size_t i = 0; i < count; ++i) {
        _boneTransforms[i] = toNode.concat(worldOf(i));
    }
}

// Parents may come after their children in drawing order; the data has no cycles.
const AffineTransform& Armature::worldOf(size_t bone) {
    // A parent is worked out on demand and remembered, so a bone's matrix is built once per pose
    // however many children it has.
    if (!_worldDone[bone]) {
        int parent = _data->bones[bone].parent;
        AffineTransform local = localTransform(_states[bone].pose);
        _world[bone] = parent < 0 ? local : worldOf(size_t(parent)).concat(local);
        _worldDone[bone] = 1;
    }
    return _world[bone];
}

AffineTransform Armature::getBoneTransform(size_t bone) const {
    return bone < _boneTransforms.size() ? _boneTransforms[bone] : AffineTransform::IDENTITY;
}

void Armature::draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) {
    if (_displayedOpacity == 0) {
        return;
    }
    for (size_t i = 0; i < _frames.size(); ++i) {
        SpriteFrame* frame = _frames[i];
        // Node and bone opacity multiply: 128 with 127.5 gives 64. Fractions are cut off, so a
        // very faint bone reaches 0 and is skipped.
        uint8_t opacity = uint8_t(float(_displayedOpacity) * _states[i].pose.opacity / 255.0f);
        if (!frame || !frame->getTexture() || opacity == 0) {
            continue;
        }
        Texture2D* texture = frame->getTexture();
        Quad quad;
        Renderer::setQuadPositions(quad, transform.concat(_boneTransforms[i]), frameRect(*frame));
        const Rect& r = frame->getRect();
        float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
        float u0 = r.origin.x / tw, v0 = r.origin.y / th;
        // The rectangle's size is that of the displayed image, so a turned frame takes up height
        // by width in the texture: 40 by 20 stored at (100, 50) covers texels 100 to 120 across
        // and 50 to 90 down.
        if (!frame->isRotated()) {
            float u1 = (r.origin.x + r.size.width) / tw, v1 = (r.origin.y + r.size.height) / th;
            quad.tl.u = u0, quad.tl.v = v0, quad.tr.u = u1, quad.tr.v = v0;
            quad.bl.u = u0, quad.bl.v = v1, quad.br.u = u1, quad.br.v = v1;
        } else {
            // Stored turned clockwise: the displayed top-left is the stored top-right.
            float u1 = (r.origin.x + r.size.height) / tw, v1 = (r.origin.y + r.size.width) / th;
            quad.tl.u = u1, quad.tl.v = v0, quad.tr.u = u1, quad.tr.v = v1;
            quad.bl.u = u0, quad.bl.v = v0, quad.br.u = u0, quad.br.v = v1;
        }
        Color4B color = Renderer::quadColor(_displayedColor, opacity, texture->hasPremultipliedAlpha());
        quad.tl.color = quad.tr.color = quad.bl.color = quad.br.color = color;
        renderer.submitQuad(texture, quad, _blend);
    }
}

}  // namespace eng
