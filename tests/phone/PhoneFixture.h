#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/phone/PhoneLibrary.h"

namespace phonetest {

// A test that drives the built phone library: a writable folder of its own, frames at 60 a
// second of the Java side's clock, and the library left as it was loaded (the library outlives
// the test, as in an app's process).
class PhoneTest : public ::testing::Test {
protected:
    static constexpr int64_t kFrameNanos = 16'666'667;

    void SetUp() override {
        ASSERT_TRUE(library.loaded()) << library.error();
        const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
        writable = std::filesystem::temp_directory_path() /
                   ("phone-writable-" + std::to_string(unit.random_seed()) + "-" +
                    unit.current_test_info()->test_suite_name() + "-" + unit.current_test_info()->name());
        std::filesystem::remove_all(writable);
        std::filesystem::create_directories(writable);
    }
    void TearDown() override {
        if (live)
            destroy();
        std::filesystem::remove_all(writable);
    }

    void destroy() {
        library.destroy();
        live = false;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += kFrameNanos;
            library.drawFrame(now);
        }
    }

    PhoneLibrary library;
    bool live = false;
    std::filesystem::path writable;
    int64_t now = 1'000'000'000;
};

}  // namespace phonetest
