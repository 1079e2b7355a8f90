// Costs on the frame thread of what changes every frame or every score tick: relaying out a
// label, stepping a particle burst, posing a skeleton. No GL: the draw submission of these
// nodes is measured by the render benchmarks.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/nodes/ArmatureData.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/text/TextRasterizer.h"

using namespace eng;

namespace {

void BM_TrueTypeScoreLabelSetString(benchmark::State& state) {
    Label* label = Label::createWithSystemFont("0", "sans", 30);
    label->retain();
    int score = 0;
    for (auto _ : state) {
        label->setString(std::to_string(score += 37));
        benchmark::DoNotOptimize(label->getContentSize());
    }
    label->release();
}
BENCHMARK(BM_TrueTypeScoreLabelSetString);

void BM_WrappedParagraphRasterize(benchmark::State& state) {
    text::TextStyle style;
    style.size = 24;
    style.box = Size(420, 140);
    style.hAlign = text::HAlign::Center;
    style.vAlign = text::VAlign::Center;
    const std::string paragraph =
        "We care about your privacy. Please read and accept the terms of use and the privacy policy to go "
        "on.";
    for (auto _ : state) {
        benchmark::DoNotOptimize(text::rasterize(paragraph, style).image.pixels.data());
    }
}
BENCHMARK(BM_WrappedParagraphRasterize);

// 200 live particles, one frame of 1/60 s.
void BM_ParticleBurstStep(benchmark::State& state) {
    logging::setStderrEnabled(false);  // "no texture": this system is never drawn
    auto config = std::make_shared<ParticleConfig>();
    config->maxParticles = 200;
    config->duration = -1;
    config->life = 1000;
    config->speed = 100;
    config->angleVar = 180;
    config->gravity = Vec2(0, -100);
    config->tangentialAccel = 20;
    config->startSize = 20;
    config->endSize = 4;
    ParticleSystemQuad* system = ParticleSystemQuad::createWithConfig(config);
    logging::setStderrEnabled(true);
    system->retain();
    system->setSeed(1);
    while (system->getParticleCount() < 200) {
        system->update(1.0f / 60);
    }
    for (auto _ : state) {
        system->update(1.0f / 60);
    }
    state.counters["particles"] = double(system->getParticleCount());
    system->release();
}
BENCHMARK(BM_ParticleBurstStep);

// A 12-bone skeleton with every bone keyed: the pose of one frame.
void BM_ArmaturePoseAt(benchmark::State& state) {
    std::string json = R"({"name":"bench","frameRate":60,"armature":{"bones":[)";
    for (int i = 0; i < 12; ++i) {
        json.append(i ? "," : "").append(R"({"name":"b)").append(std::to_string(i)).append(R"(","parent":")");
        if (i) {
            json.append("b").append(std::to_string(i - 1));
        }
        json.append(R"(","display":"","x":1,"y":2})");
    }
    json.append(R"(]},"movements":[{"name":"Animation1","duration":45,"tracks":{)");
    for (int i = 0; i < 12; ++i) {
        json.append(i ? "," : "").append("\"b").append(std::to_string(i));
        json.append(
            R"(":[{"frame":0,"rotation":0},{"frame":20,"rotation":90,"scaleX":2},{"frame":45,"rotation":0}])");
    }
    json.append("}}]}");
    ArmatureData data;
    if (!ArmatureData::parse(json, data)) {
        state.SkipWithError("bad armature");
        return;
    }
    const MovementData& movement = data.movements[0];
    float frame = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(data.poseAt(movement, frame).data());
        frame = frame >= 45 ? 0 : frame + 1;
    }
}
BENCHMARK(BM_ArmaturePoseAt);

}  // namespace

BENCHMARK_MAIN();
