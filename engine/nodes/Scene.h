#pragma once

#include "engine/nodes/Node.h"

namespace eng {

// The root of what is on screen; covers the design area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    Scene();

protected:
};

}  // namespace eng
