/*
 * Gathers independent helpers for nodes, search paths, time and language. The three centring
 * functions share referenceSize, which falls back to the window when no reference is given. Only
 * the flash keeps state between calls: one layer and one timer key serve every flash, so at most
 * one can run at a time.
 */
#include "ui/ZekNodeHelpers.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/nodes/Scene.h"
#include "ui/LanguageId.h"
#include "ui/MultiLanguageManager.h"

namespace {

eng::Size referenceSize(const eng::Node* reference) {
    return reference ? reference->getContentSize() : eng::Director::getInstance().getWinSize();
}

constexpr int kFlashZOrder = 9999;
constexpr const char* kFlashKey = "flash";

}  // namespace

float zek_GetPointAngle(const eng::Vec2& a, const eng::Vec2& b) {
    // Equal points would divide 0 by 0. A vertical line divides by zero too, but gives an infinite
    // slope and so 90 or -90. Opposite directions share a slope: from (0,0), both (1,1) and
    // (-1,-1) give 45.
    if (a == b) {
        return 0;
    }
    return static_cast<float>(std::atan((b.y - a.y) / (b.x - a.x)) / 3.1415926 * 180);
}

void zek_SetFirstSearchPath(const std::string& path) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    std::vector<std::string> paths = files.getSearchPaths();
    // Old entries of the path go first, so it is moved rather than listed twice: a, b with b put
    // first becomes b, a.
    paths.erase(std::remove(paths.begin(), paths.end(), path), paths.end());
    paths.insert(paths.begin(), path);
    files.setSearchPaths(paths);
}

void zek_ToNodeCenter(eng::Node* node, eng::Node* reference) {
    if (node) {
        const eng::Size size = referenceSize(reference);
        node->setPosition(size.width / 2, size.height / 2);
    }
}

void zek_ToNodeWidthCenter(eng::Node* node, eng::Node* reference) {
    if (node) {
        node->setPositionX(referenceSize(reference).width / 2);
    }
}

void zek_ToNodeHeightCenter(eng::Node* node, eng::Node* reference) {
    if (node) {
        node->setPositionY(referenceSize(reference).height / 2);
    }
}

void zek_ToWinSize(eng::Node* node) {
    if (!node) {
        return;
    }
    const eng::Size& content = node->getContentSize();
    // A node without a size can't be scaled to fit and is left alone. Width and height scale
    // separately, so the picture may be stretched: 100 x 200 in a 1000 x 1000 frame scales by 10
    // and 5.
    if (content.width <= 0 || content.height <= 0) {
        return;
    }
    const eng::Size& frame = eng::Director::getInstance().getView().getFrameSize();
    node->setScale(frame.width / content.width, frame.height / content.height);
}

std::string toStr(int value) {
    return std::to_string(value);
}

std::tm zek_GetTimeInfo() {
    return eng::Clock::get().localTime();
}

void zek_DoFlash(int step, std::function<void()> done) {
    static eng::LayerColor* flash = [] {
        eng::LayerColor* layer = eng::LayerColor::create(eng::Color4B::WHITE);
        layer->retain();  // reused by every flash
        return layer;
    }();
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) {
        return;
    }
    // A step of 0 or less would never lower the opacity, and the flash would not end.
    step = std::max(step, 1);
    // The layer may still belong to a running flash, perhaps in another scene, and must leave its
    // parent before it is added again. The timer removed here takes its callback with it, so the
    // done of an interrupted flash never runs.
    flash->unschedule(kFlashKey);
    flash->removeFromParent();
    const eng::Size win = eng::Director::getInstance().getWinSize();
    flash->setContentSize(win);
    flash->setOpacity(255);
    scene->addChild(flash, kFlashZOrder);
    flash->schedule(
        [step, done = std::move(done)](float) {
            const int opacity = std::max(flash->getOpacity() - step, 0);
            flash->setOpacity(static_cast<uint8_t>(opacity));
            // With step 50 the opacity goes 205, 155, 105, 55 and the flash ends on the fourth
            // frame, as 55 is below 100. With step 100 it ends on the first, at 155.
            if (opacity < 2 * step) {
                // A copy: the callback may start the next flash, which replaces this timer.
                const std::function<void()> finished = done;
                flash->unschedule(kFlashKey);
                flash->removeFromParent();
                if (finished) {
                    finished();
                }
            }
        },
        kFlashKey);
}

eng::ParticleSystemQuad* add_particle(const std::string& file, eng::Node* parent, const eng::Vec2& position,
                                      float scale) {
    if (!parent) {
        return nullptr;
    }
    eng::ParticleSystemQuad* particles = eng::ParticleSystemQuad::create(file);
    if (particles) {
        particles->setPosition(position);
        particles->setScale(scale);
        parent->addChild(particles, 10000);
    }
    return particles;
}

bool isVisibleInScene(const eng::Node* node) {
    return node && node->isVisibleInTree();
}

bool isChinese() {
    const LanguageId id = MultiLanguageManager::deviceLanguage();
    return id == language::chinese || id == language::chineseTradition;
}
