#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
}

// A short message bubble on the running scene (z-order 1000) that pops in, stays 2 s, fades
// out and then runs `callback`. Returns the bubble (null without a running scene).
eng::Node* showToast(const std::string& text, std::function<void()> callback);
