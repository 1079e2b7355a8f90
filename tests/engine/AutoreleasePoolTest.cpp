// The autorelease pool's drain: objects autoreleased by a release during the drain go too, and
// a drain started from inside a release (a destructor that ends a frame's work) is safe.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"

namespace {

class Probe : public eng::Ref {
public:
    Probe(std::vector<int>& gone, int id, std::function<void()> onDestroy = {})
        : _gone(gone), _id(id), _onDestroy(std::move(onDestroy)) {}
    ~Probe() override {
        _gone.push_back(_id);
        if (_onDestroy)
            _onDestroy();
    }

private:
    std::vector<int>& _gone;
    int _id;
    std::function<void()> _onDestroy;
};

}  // namespace

TEST(AutoreleasePool, DrainsWhatItsReleasesAutoreleaseAndSurvivesANestedDrain) {
    eng::AutoreleasePool& pool = eng::AutoreleasePool::getInstance();
    pool.clear();
    std::vector<int> gone;
    for (int frame = 0; frame < 3; ++frame) {  // the pool's storage is reused from frame to frame
        SCOPED_TRACE(frame);
        gone.clear();
        (new Probe(gone, 1, [&] { (new Probe(gone, 2))->autorelease(); }))->autorelease();
        (new Probe(gone, 3, [&] {
            (new Probe(gone, 4))->autorelease();
            pool.clear();
        }))->autorelease();
        (new Probe(gone, 5))->autorelease();
        pool.clear();
        EXPECT_EQ(pool.size(), 0u);
        std::vector<int> sorted = gone;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5}));
    }
}
