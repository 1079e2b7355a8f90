#pragma once

#include "engine/actions/ProgressActions.h"
#include "engine/base/Redraw.h"
#include "engine/nodes/Node.h"

namespace eng {

class Sprite;

// Shows part of a sprite by a percentage (0 to 100), driven by ProgressTo / ProgressFromTo.
// BAR: a window of the sprite grows from the midpoint; the change rate says which axes grow
// ((1, 0): only the width, the full height always shows). RADIAL: a clockwise sweep from
// twelve o'clock around the midpoint (counter-clockwise when reversed).
class ProgressTimer : public Node, public PercentageTarget {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool init(Sprite* sprite);

    void setType(Type type) {
        _type = type;
        Redraw::request();
    }
    Type getType() const { return _type; }
    float getPercentage() const override { return _percentage; }
    void setPercentage(float percentage) override;
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setReverseDirection(bool reverse) {
        _reverse = reverse;
        Redraw::request();
    }
    bool isReverseDirection() const { return _reverse; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }

    void draw(Renderer& renderer, const AffineTransform& transform, uint32_t flags) override;

    ProgressTimer();

private:
    void drawBar(Renderer& renderer, const AffineTransform& transform);
    void drawRadial(Renderer& renderer, const AffineTransform& transform);

    Sprite* _sprite = nullptr;
    Type _type = Type::RADIAL;
    float _percentage = 0;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    bool _reverse = false;
};

}  // namespace eng
