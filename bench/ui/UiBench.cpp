// Costs of the interface kit on the frame thread: a text lookup, a language switch with labels
// on screen, and a tap reaching one of many buttons.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Director.h"
#include "engine/base/UserDefault.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "ui/CStrinCfg.h"
#include "ui/LanguageId.h"
#include "ui/MultiLangLabelTTF.h"
#include "ui/MultiLanguageManager.h"
#include "ui/MySprite.h"

namespace {

void startLanguages() {
    eng::UserDefault::setStorePath("");
    eng::UserDefault::destroyInstance();
    MultiLanguageManager::getInstance()->init("db/language_support.json");
}

void BM_GetLocalString(benchmark::State& state) {
    startLanguages();
    for (auto _ : state) {
        benchmark::DoNotOptimize(getLocalString("quit_dialog_desc"));
    }
}
BENCHMARK(BM_GetLocalString);

// Loads the string file and refreshes every language label (re-laid out by Pango).
void BM_ChangeLanguageWithLabels(benchmark::State& state) {
    startLanguages();
    std::vector<MultiLangLabelTTF*> labels;
    for (int i = 0; i < state.range(0); ++i) {
        MultiLangLabelTTF* label =
            MultiLangLabelTTF::create("quit_dialog_desc", 32, eng::Size(400, 120),
                                      eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
        label->retain();
        labels.push_back(label);
    }
    bool arabic = false;
    for (auto _ : state) {
        arabic = !arabic;
        MultiLanguageManager::getInstance()->changeLanguage(arabic ? language::arabic : language::english);
    }
    for (MultiLangLabelTTF* label : labels) {
        label->release();
    }
    eng::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_ChangeLanguageWithLabels)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

// A press and release on the last of n buttons in a grid: the dispatcher asks them top first.
void BM_TapAmongButtons(benchmark::State& state) {
    eng::Director& director = eng::Director::getInstance();
    director.reset();
    eng::EventDispatcher::getInstance().attachToDirector();
    director.runWithScene(eng::Scene::create());
    director.mainLoop(1.0f / 60);
    eng::Scene* scene = director.getRunningScene();
    int clicks = 0;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        MySprite* button = MySprite::createEmpty(
            {30, 30}, [&clicks](MySprite*) { ++clicks; }, kClickEffectNone);
        button->setPosition(20.0f + 35 * (i % 10), 20.0f + 35 * (i / 10));
        scene->addChild(button);
    }
    const eng::Vec2 first(20, 20);  // drawn first, asked last
    eng::EventDispatcher& dispatcher = eng::EventDispatcher::getInstance();
    for (auto _ : state) {
        dispatcher.touchBegan(0, first);
        dispatcher.touchEnded(0, first);
        director.mainLoop(1.0f / 60);  // the callback runs after the release animation
    }
    state.counters["clicks"] = clicks;
    director.reset();
}
BENCHMARK(BM_TapAmongButtons)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
