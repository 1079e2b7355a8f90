#pragma once

#include <functional>
#include <utility>

// A one-shot slot is taken out (left empty) before its function runs, so the function may empty
// or refill slots itself without running twice.
template <typename... Args>
void runOneShot(std::function<void(Args...)>& slot, Args... args) {
    auto function = std::move(slot);
    slot = nullptr;
    if (function)
        function(args...);
}

// A kept slot runs a copy, so a function that replaces its own slot while running stays alive.
template <typename... Args>
void runKept(const std::function<void(Args...)>& slot, Args... args) {
    if (!slot)
        return;
    auto function = slot;
    function(args...);
}
