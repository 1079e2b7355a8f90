// Labels through the phone's Java side (host.jar's PhoneText in a JVM) against Pango, in the same
// run: every rasterizing the settings dialog asks for while it opens, in German and in Arabic, once
// per iteration. The texts and styles are the dialog's own, recorded while it is built (its two
// link labels, drawn again as they are fitted to their place; its other words are pictures). And
// a score whose digits change every frame, from glyphs (laid out, only new glyphs drawn) and drawn
// whole, through both.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/UserDefault.h"
#include "engine/desktop/JavaText.h"
#include "engine/desktop/PangoTextRasterizer.h"
#include "engine/jni/JavaTextRasterizer.h"
#include "engine/jni/JniBackend.h"
#include "engine/nodes/Scene.h"
#include "ui/LanguageId.h"
#include "ui/MultiLanguageManager.h"
#include "ui/SettingDialog.h"

namespace {

using eng::text::RasterizedText;
using eng::text::TextExtents;
using eng::text::TextStyle;

// Draws with Pango and keeps what it was asked to draw.
class Recorder : public eng::text::PangoTextRasterizer {
public:
    std::vector<std::pair<std::string, TextStyle>> labels;
    RasterizedText rasterize(const std::string& utf8, const TextStyle& style) override {
        labels.emplace_back(utf8, style);
        return PangoTextRasterizer::rasterize(utf8, style);
    }
};

struct Backends {
    std::shared_ptr<eng::text::TextRasterizer> pango = std::make_shared<eng::text::PangoTextRasterizer>();
    std::shared_ptr<eng::text::TextRasterizer> java;
    std::vector<std::pair<std::string, TextStyle>> german, arabic;

    Backends() {
        eng::FileUtils::getInstance().setAssetRoot(GAME_ASSET_DIR);
        eng::logging::setStderrEnabled(false);
        eng::UserDefault::setStorePath("");
        eng::UserDefault::destroyInstance();
        MultiLanguageManager::getInstance()->init("db/language_support.json");
        german = record(language::german);
        arabic = record(language::arabic);
        eng::logging::setStderrEnabled(true);
        if (eng::desktop::useJavaText(GAME_BINARY_DIR "/host/host.jar"))
            java = std::make_shared<eng::jni::JavaTextRasterizer>(std::make_shared<eng::jni::JniBackend>());
    }

    static std::vector<std::pair<std::string, TextStyle>> record(LanguageId language) {
        auto recorder = std::make_shared<Recorder>();
        eng::text::setTextRasterizer(recorder);
        MultiLanguageManager::getInstance()->changeLanguage(language);
        recorder->labels.clear();
        // The dialog builds its view when it enters a running scene.
        eng::Director& director = eng::Director::getInstance();
        director.reset();
        director.runWithScene(eng::Scene::create());
        director.mainLoop(1.0f / 60);
        director.getRunningScene()->addChild(SettingDialog::create());
        director.mainLoop(1.0f / 60);
        director.reset();
        eng::AutoreleasePool::getInstance().clear();
        eng::text::setTextRasterizer(nullptr);
        return recorder->labels;
    }
};

Backends& backends() {
    static Backends all;
    return all;
}

// The whole dialog per iteration; "per_call" is the mean time of one label's rasterizing.
void BM_SettingsDialogLabels(benchmark::State& state, bool java, bool arabic) {
    Backends& all = backends();
    const auto& labels = arabic ? all.arabic : all.german;
    const auto rasterizer = java ? all.java : all.pango;
    if (!rasterizer || labels.empty()) {
        state.SkipWithError(!rasterizer ? "no JVM with host.jar" : "the dialog drew no labels");
        return;
    }
    // The fonts are registered once, as in the game.
    for (const auto& [text, style] : labels)
        benchmark::DoNotOptimize(rasterizer->rasterize(text, style).image.pixels.data());
    size_t pixels = 0;
    for (auto _ : state) {
        for (const auto& [text, style] : labels) {
            const RasterizedText drawn = rasterizer->rasterize(text, style);
            pixels += drawn.image.pixels.size() / 4;
            benchmark::DoNotOptimize(drawn.image.pixels.data());
        }
    }
    state.counters["calls"] = double(labels.size());
    state.counters["per_call"] = benchmark::Counter(
        double(labels.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["pixels"] = double(pixels) / double(state.iterations());
}

// Layout only (what fitting a label to its box asks), per call.
void BM_SettingsDialogMeasure(benchmark::State& state, bool java, bool arabic) {
    Backends& all = backends();
    const auto& labels = arabic ? all.arabic : all.german;
    const auto rasterizer = java ? all.java : all.pango;
    if (!rasterizer || labels.empty()) {
        state.SkipWithError(!rasterizer ? "no JVM with host.jar" : "the dialog drew no labels");
        return;
    }
    for (auto _ : state)
        for (const auto& [text, style] : labels)
            benchmark::DoNotOptimize(rasterizer->measure(text, style).size);
    state.counters["per_call"] = benchmark::Counter(
        double(labels.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The glyphs a label keeps, as the engine's glyph cache keeps them (without its pages, which
// are the same for both rasterizers).
struct KeyHash {
    size_t operator()(const eng::text::GlyphKey& key) const {
        return (size_t(key.font) * 0x9E3779B1u) ^ (size_t(key.glyph) << 20) ^ (size_t(key.subX) << 6) ^
               size_t(key.subY) * 31u;
    }
};

// "Score 000000" counting up by 7 a frame: per iteration one changed text, from glyphs (layout,
// then only the glyphs not drawn before) or drawn whole. "drawn" is glyphs drawn per change.
void BM_CountingScore(benchmark::State& state, bool java, bool glyphs) {
    Backends& all = backends();
    const auto rasterizer = java ? all.java : all.pango;
    if (!rasterizer) {
        state.SkipWithError("no JVM with host.jar");
        return;
    }
    TextStyle style;
    style.font = "fonts/arialbd.ttf";
    style.size = 30;
    std::unordered_map<eng::text::GlyphKey, eng::text::GlyphImage, KeyHash> kept;
    eng::text::GlyphLayout laid;
    char text[32];
    int score = 0;
    size_t drawn = 0;
    auto change = [&] {
        score = (score + 7) % 1000000;
        std::snprintf(text, sizeof text, "Score %06d", score);
        if (!glyphs) {
            benchmark::DoNotOptimize(rasterizer->rasterize(text, style).image.pixels.data());
            return true;
        }
        if (!rasterizer->layoutGlyphs(text, style, laid))
            return false;
        for (const auto& placed : laid.glyphs) {
            if (kept.find(placed.key) == kept.end()) {
                kept.emplace(placed.key, rasterizer->rasterizeGlyph(placed.key));
                ++drawn;
            }
        }
        return true;
    };
    for (int warm = 0; warm < 200; ++warm)  // the fonts registered, the digits all drawn once
        change();
    drawn = 0;
    for (auto _ : state) {
        if (!change()) {
            state.SkipWithError("the score was not given as glyphs");
            return;
        }
    }
    state.counters["drawn"] = double(drawn) / double(state.iterations());
}

// Pango and Java alternate, so that the machine's drift falls on both alike.
BENCHMARK_CAPTURE(BM_SettingsDialogLabels, german_pango, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsDialogLabels, german_java, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsDialogLabels, arabic_pango, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsDialogLabels, arabic_java, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsDialogMeasure, german_pango, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsDialogMeasure, german_java, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsDialogMeasure, arabic_pango, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SettingsDialogMeasure, arabic_java, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CountingScore, pango_glyphs, false, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CountingScore, java_glyphs, true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CountingScore, pango_whole, false, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CountingScore, java_whole, true, false)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
