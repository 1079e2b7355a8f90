/*
 * Maps a screen name to a factory and wraps the layer it makes in a fresh scene. replaceScene
 * builds that scene through createScene and gives it to the director, which either swaps it in or
 * starts with it. The table lives for the whole run, so a factory changed through setLayerFactory
 * applies to every later scene of that name.
 */
#include "flow/SceneManager.h"

#include <array>
#include <new>

#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "flow/GameLayer.h"
#include "flow/NewGameOverLayer.h"
#include "flow/SplashLayer.h"
#include "ui/LanguageSettingLayer.h"

namespace {

struct SceneEntry {
    const char* name;
    SceneManager::LayerFactory factory;
};

// A screen's layer joins its row once the screen is built; until then its name gives the
// empty scene.
std::array<SceneEntry, 4>& sceneTable() {
    // Returned by reference, so setLayerFactory edits the table itself and not a copy. The nothrow
    // new yields null when memory runs out, which createScene answers with an empty scene.
    static std::array<SceneEntry, 4> table{{
        {"SplashLayer", []() -> eng::Layer* { return new (std::nothrow) SplashLayer(); }},
        {"GameLayer", []() -> eng::Layer* { return new (std::nothrow) GameLayer(); }},
        {"NewGameOverLayer", []() -> eng::Layer* { return new (std::nothrow) NewGameOverLayer(); }},
        {"LanguageSettingLayer", []() -> eng::Layer* { return new (std::nothrow) LanguageSettingLayer(); }},
    }};
    return table;
}

SceneEntry* findEntry(const std::string& name) {
    for (auto& entry : sceneTable()) {
        if (name == entry.name)
            return &entry;
    }
    return nullptr;
}

}  // namespace

SceneManager* SceneManager::getInstance() {
    static SceneManager instance;
    return &instance;
}

eng::Scene* SceneManager::createScene(const std::string& name) {
    eng::Scene* scene = eng::Scene::create();
    if (!scene)
        return nullptr;
    const SceneEntry* entry = findEntry(name);
    if (!entry || !entry->factory)
        return scene;
    eng::Layer* layer = entry->factory();
    if (!layer)
        return scene;
    if (!layer->init()) {
        // The layer has not been given to the autorelease pool yet, so it is still owned here and
        // has to be deleted directly.
        delete layer;
        return scene;
    }
    layer->autorelease();
    layer->setName(name);
    scene->addChild(layer);
    return scene;
}

void SceneManager::replaceScene(const std::string& name) {
    eng::Scene* scene = createScene(name);
    eng::Director& director = eng::Director::getInstance();
    // A scene that is set but not yet running counts as well; otherwise a second call before the
    // first frame would start the director twice.
    if (director.getRunningScene() || director.getPendingScene()) {
        director.replaceScene(scene);
    } else {
        director.runWithScene(scene);
    }
}

bool SceneManager::setLayerFactory(const std::string& name, LayerFactory factory) {
    SceneEntry* entry = findEntry(name);
    if (!entry)
        return false;
    entry->factory = factory;
    return true;
}
