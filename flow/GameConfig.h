#pragma once

#include "engine/base/Geometry.h"

// Screen adaptation: the design resolution every layout is placed in. The width is 720 on
// screens taller than 9:16 and the height grows; on wider screens the height is 1280.
class GameConfig {
public:
    static GameConfig* getInstance();

    // The size the art is drawn for; set once at start-up.
    static void setDesignDeviceSize(const eng::Size& size);
    static const eng::Size& getDesignDeviceSize();

    // Computes the fields from the view's frame size.
    virtual void initData();
    // Hands the design resolution to the view with the show-all policy.
    static void adpativeScreen();

    virtual const eng::Size& getDesignResolutionSize() const { return designResolutionSize; }
    virtual void setDesignResolutionSize(const eng::Size& size) { designResolutionSize = size; }
    virtual float getBgScale() const { return bgScale; }
    virtual void setBgScale(float scale) { bgScale = scale; }
    virtual float getDesignWScale() const { return designWScale; }
    virtual void setDesignWScale(float scale) { designWScale = scale; }
    virtual float getDesignHScale() const { return designHScale; }
    virtual void setDesignHScale(float scale) { designHScale = scale; }

    virtual ~GameConfig() = default;

protected:
    GameConfig() = default;

private:
    eng::Size designResolutionSize;
    float bgScale = 1.0f;
    float designWScale = 1.0f;
    float designHScale = 1.0f;

    static eng::Size s_designDeviceSize;
};
