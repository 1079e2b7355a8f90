#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Redraw.h"
#include "engine/nodes/ArmatureData.h"
#include "engine/nodes/Node.h"
#include "engine/render/Renderer.h"

namespace eng {

class SpriteFrame;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

// A skeletal animation made by name from ArmatureDataCache: bones showing sprite frames, posed
// by the keyframes of the movement being played. The content rectangle is the set-up pose's
// extent, so anchoring at the middle centres the figure. Playback advances with the frame
// scheduler while the armature is in the running scene.
class Armature : public Node {
public:
    using FrameEventCallback = std::function<void(Armature* armature, const std::string& event, int frame)>;
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movement)>;

    // Null (logged once per name) when no loaded file has that armature.
    static Armature* create(const std::string& name);
    bool init(const std::string& name);

    // Plays a movement from its start. `durationFrames` > 0 stretches or squeezes it to that many
    // frames; -1 keeps its own. `loop` 0 plays once, 1 loops, -1 keeps the movement's setting.
    // An unknown name is logged and leaves the armature as it was.
    void play(const std::string& movement, int durationFrames = -1, int loop = -1);
    void stop();
    bool isPlaying() const { return _playing; }
    const std::string& getCurrentMovementName() const;
    // Frames into the current movement.
    float getCurrentFrame() const { return _frame; }
    // Jumps to a frame of the current movement (events between are not delivered).
    void gotoFrame(float frame);

    // Called for every frame event the playback passes, in order.
    void setFrameEventCallback(FrameEventCallback callback) { _frameEvent = std::move(callback); }
    void setMovementEventCallback(MovementEventCallback callback) { _movementEvent = std::move(callback); }

    const ArmatureData& getArmatureData() const { return *_data; }
    // The state every bone is drawn with now.
    const std::vector<BoneState>& getBoneStates() const { return _states; }
    // A bone's transform into the armature's node space; identity for an unknown index.
    AffineTransform getBoneTransform(size_t bone) const;

    void setBlendFunc(const BlendFunc& blend) {
        _blend = blend;
        Redraw::request();
    }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

    Armature();
    ~Armature() override;

private:
    void applyPose();
    // Delivers events with frames in [from, to); false when a callback replaced or stopped the
    // playback (or removed the armature), so the caller must not go on.
    bool deliverEvents(float from, float to, bool includeEnd);
    void computeBoneTransforms();
    const AffineTransform& worldOf(size_t bone);

    std::shared_ptr<const ArmatureData> _data;
    const MovementData* _movement = nullptr;
    std::vector<BoneState> _states;
    std::vector<AffineTransform> _boneTransforms;
    std::vector<AffineTransform> _world;  // scratch of computeBoneTransforms: bone to armature
    std::vector<char> _worldDone;
    std::vector<SpriteFrame*> _frames;  // per bone, resolved from the display names (retained)
    std::vector<std::string> _frameNames;
    std::vector<Quad> _quads;
    Vec2 _origin;  // the set-up pose's bottom-left corner in armature space
    float _frame = 0;
    float _speed = 1;  // movement frames per armature frame
    bool _loop = false;
    bool _playing = false;
    unsigned _playCount = 0;  // changes at every play/stop, so callbacks can be detected
    FrameEventCallback _frameEvent;
    MovementEventCallback _movementEvent;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace eng
