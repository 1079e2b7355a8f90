#pragma once

#include <string>

namespace eng {
class Layer;
class Scene;
}  // namespace eng

// Switches scenes by name, never with a transition. Each name is bound to one layer class,
// placed alone in a new scene and named after the scene.
class SceneManager {
public:
    // Allocates a layer (not yet initialised); null when allocation fails.
    using LayerFactory = eng::Layer* (*)();

    static SceneManager* getInstance();

    // A new scene holding the named layer; an empty scene for an unknown name or a layer
    // whose initialisation fails.
    eng::Scene* createScene(const std::string& name);
    // Replaces the running scene at once, or starts the frame loop with it.
    void replaceScene(const std::string& name);

    // Binds one of the known names to another layer class (tests stand in for screens this
    // way); false for a name outside the table.
    bool setLayerFactory(const std::string& name, LayerFactory factory);

private:
    SceneManager() = default;
};
