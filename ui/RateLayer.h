#pragma once

#include "ui/BasicLayer.h"

class MySprite;

// The simple one-step rating prompt: "write a review" or close. No screen opens it today.
class RateLayer : public BasicLayer {
public:
    static RateLayer* create() { return eng::makeAutoreleased<RateLayer>(); }
    bool init() override;
    void onRateClick(MySprite* button);
    void onCloseClick(MySprite* button);
    RateLayer() = default;
};
