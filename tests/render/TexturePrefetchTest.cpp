#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/DecodeWorkers.h"
#include "tests/render/RenderFixture.h"

using gametest::pixelAt;

namespace {

// Log lines written while `body` runs.
template <typename F>
std::vector<std::string> logged(F&& body) {
    std::vector<std::string> lines;
    eng::logging::setCapture([&lines](const std::string& line) { lines.push_back(line); });
    body();
    eng::logging::setCapture(nullptr);
    return lines;
}

}  // namespace

class TexturePrefetchTest : public RenderTest {};

// A prefetched picture draws exactly as one decoded on the spot, and is shared the same way.
TEST_F(TexturePrefetchTest, PrefetchedImageDrawsAsADirectlyDecodedOne) {
    auto& cache = eng::TextureCache::getInstance();
    cache.prefetchImage("quad.png");
    cache.prefetchImage("quad.png");  // a second request starts no second worker
    EXPECT_EQ(cache.prefetchedCount(), 1u);
    EXPECT_EQ(cache.size(), 0u);  // nothing is cached before it is asked for
    eng::Texture2D* texture = cache.addImage("quad.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache.prefetchedCount(), 0u);
    EXPECT_EQ(cache.addImage("quad.png"), texture);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());

    auto drawn = [](eng::Texture2D* t) {
        auto* root = eng::Node::create();
        auto* sprite = eng::Sprite::createWithTexture(t);
        sprite->setPosition(16, 16);
        root->addChild(sprite);
        return gametest::renderToImage(*root, 32, 32);
    };
    eng::Image prefetched = drawn(texture);
    cache.removeAllTextures();
    eng::Image direct = drawn(cache.addImage("quad.png"));
    ASSERT_EQ(prefetched.pixels.size(), direct.pixels.size());
    EXPECT_EQ(prefetched.pixels, direct.pixels);
    EXPECT_EQ(pixelAt(prefetched, 10, 10).r, 255);
}

// Whatever the worker meets is reported by the addImage that takes it, in the same words as
// without the prefetch, so logs stay the same however the threads ran.
TEST_F(TexturePrefetchTest, FailuresAreLoggedOnlyWhenAskedForAndAsWithoutPrefetch) {
    auto& cache = eng::TextureCache::getInstance();
    std::vector<std::string> direct = logged([&] { EXPECT_EQ(cache.addImage("corrupt.png"), nullptr); });
    ASSERT_EQ(direct.size(), 1u);

    std::vector<std::string> atPrefetch = logged([&] {
        cache.prefetchImage("corrupt.png");
        cache.prefetchImage("missing.png");         // missing: left to addImage
        cache.prefetchImage("../render/quad.png");  // outside the asset root
    });
    EXPECT_EQ(cache.prefetchedCount(), 1u);
    for (const std::string& line : atPrefetch)  // only the refused path may speak
        EXPECT_NE(line.find("quad.png"), std::string::npos) << line;
    std::vector<std::string> taken = logged([&] { EXPECT_EQ(cache.addImage("corrupt.png"), nullptr); });
    EXPECT_EQ(taken, direct);
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    EXPECT_EQ(cache.prefetchedCount(), 0u);
}

TEST_F(TexturePrefetchTest, UnclaimedPrefetchesAreDiscardedAndCachedNamesSkipped) {
    auto& cache = eng::TextureCache::getInstance();
    ASSERT_NE(cache.addImage("red.jpg"), nullptr);
    cache.prefetchImage("red.jpg");  // already a texture
    EXPECT_EQ(cache.prefetchedCount(), 0u);
    cache.prefetchImage("atlas.png");
    cache.prefetchImage("disc.png");
    EXPECT_EQ(cache.prefetchedCount(), 2u);
    cache.discardPrefetched();
    EXPECT_EQ(cache.prefetchedCount(), 0u);
    EXPECT_NE(cache.addImage("disc.png"), nullptr);  // decoded on the spot after a discard
}

// More pictures than workers: each comes out as decoded on the spot, whether a worker had it or
// the asking thread took it back, and a discard right after the requests waits for nothing lost.
TEST_F(TexturePrefetchTest, ManyPrefetchesComeOutAsDecodedOnTheSpot) {
    auto& cache = eng::TextureCache::getInstance();
    const std::vector<std::string> names = {"quad.png", "atlas.png", "disc.png", "nine.png", "red.jpg"};
    auto drawn = [](eng::Texture2D* t) {
        auto* root = eng::Node::create();
        auto* sprite = eng::Sprite::createWithTexture(t);
        sprite->setAnchorPoint(eng::Vec2(0, 0));
        root->addChild(sprite);
        return gametest::renderToImage(*root, t->getPixelsWide(), t->getPixelsHigh()).pixels;
    };
    std::vector<std::vector<uint8_t>> direct;
    for (const std::string& name : names) {
        eng::Texture2D* texture = cache.addImage(name);
        ASSERT_NE(texture, nullptr) << name;
        direct.push_back(drawn(texture));
        EXPECT_FALSE(direct.back().empty());
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        cache.removeAllTextures();
        for (const std::string& name : names)
            cache.prefetchImage(name);
        if (round == 2) {  // given up at once: later asks decode on the spot
            cache.discardPrefetched();
            EXPECT_EQ(cache.prefetchedCount(), 0u);
        }
        for (size_t i = 0; i < names.size(); ++i) {
            eng::Texture2D* texture = cache.addImage(names[i]);
            ASSERT_NE(texture, nullptr) << names[i];
            EXPECT_EQ(drawn(texture), direct[i]) << names[i];
        }
        EXPECT_EQ(cache.prefetchedCount(), 0u);
    }
}

TEST(DecodeWorkers, RunJobsOldestFirstBelowTheCallersPriorityAndFinishTheRunningOneWhenStopped) {
    std::mutex mutex;
    std::vector<int> order;
    std::promise<void> allRan;
    {
        eng::DecodeWorkers workers(1);
        EXPECT_EQ(workers.threads(), 1u);
        for (int i = 0; i < 6; ++i)
            workers.post([&, i] {
                std::lock_guard<std::mutex> lock(mutex);
                order.push_back(i);
                if (i == 5)
                    allRan.set_value();
            });
        allRan.get_future().wait();
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5}));

    // The workers run a little below the caller, and the caller keeps its own priority.
    const int before = getpriority(PRIO_PROCESS, 0);
    std::promise<int> niceness;
    {
        eng::DecodeWorkers workers(1);
        workers.post([&] { niceness.set_value(getpriority(PRIO_PROCESS, 0)); });
        EXPECT_GE(niceness.get_future().get(), 5);
    }
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), before);

    std::atomic<bool> finished{false};
    std::promise<void> started;
    {
        eng::DecodeWorkers workers(2);
        workers.post([&] {
            started.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
        });
        started.get_future().wait();
    }  // stopping waits for the job under way
    EXPECT_TRUE(finished);
    EXPECT_GE(eng::DecodeWorkers::defaultThreads(), 2u);
    EXPECT_LE(eng::DecodeWorkers::defaultThreads(), 4u);
}

// A window's start holds the workers while its GL context is made: nothing posted after the hold
// runs until the release, which may come from another thread, and workers stopped while held
// drop their queue.
TEST(DecodeWorkers, HeldWorkersStartNothingUntilReleasedFromAnyThread) {
    std::atomic<int> ran{0};
    std::promise<void> both;
    {
        eng::DecodeWorkers workers(2);
        workers.hold();
        for (int i = 0; i < 2; ++i)
            workers.post([&] {
                if (++ran == 2)
                    both.set_value();
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(ran, 0) << "a held worker started a job";
        std::thread([&] { workers.release(); }).join();
        both.get_future().wait();
    }
    EXPECT_EQ(ran, 2);

    // A hold keeps back only what is posted after it.
    std::promise<void> earlier;
    std::atomic<bool> later{false};
    {
        eng::DecodeWorkers workers(1);
        workers.post([&] { earlier.set_value(); });
        workers.hold();
        workers.post([&] { later = true; });
        earlier.get_future().wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(later) << "a job posted after the hold started";
    }  // stopping while held neither waits for a release nor runs the queue
    EXPECT_FALSE(later);
}

// While decoding is held, asking for a prefetched picture decodes it on the spot (nothing waits
// for the workers), and what comes out is what it would have been.
TEST_F(TexturePrefetchTest, HeldDecodingLeavesPicturesToTheAskerUntilResumed) {
    auto& cache = eng::TextureCache::getInstance();
    eng::Texture2D* direct = cache.addImage("disc.png");
    ASSERT_NE(direct, nullptr);
    const int wide = direct->getPixelsWide();
    cache.removeAllTextures();

    cache.holdDecoding();
    cache.prefetchImage("disc.png");
    cache.prefetchImage("quad.png");
    eng::Texture2D* held = cache.addImage("disc.png");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->getPixelsWide(), wide);
    std::thread([&] { cache.resumeDecoding(); }).join();
    cache.resumeDecoding();  // twice is harmless
    EXPECT_NE(cache.addImage("quad.png"), nullptr);
    EXPECT_EQ(cache.prefetchedCount(), 0u);
}

TEST(Texture2DPixels, TakesABufferOfTheRightLengthOnly) {
    std::vector<uint8_t> pixels(4 * 2 * 4, 255);
    eng::Texture2D* texture = eng::Texture2D::createWithPixels(std::move(pixels), 4, 2, true);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(eng::Texture2D::createWithPixels(std::vector<uint8_t>(31), 4, 2, true), nullptr);
    EXPECT_EQ(eng::Texture2D::createWithPixels({}, 0, 0, true), nullptr);
    eng::AutoreleasePool::getInstance().clear();
}
