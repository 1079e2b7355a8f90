#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng::phone {

// Touches, the back key and low-memory warnings from the app's UI thread, waiting for the frame
// thread. Any thread may post; only the frame thread takes. Points stay in surface pixels
// (top-left origin) until the frame converts them with the view of that frame.
class PhoneInput {
public:
    struct Event {
        enum class Type { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, Back, LowMemory };
        Type type = Type::TouchBegan;
        int pointerId = 0;
        Vec2 pixel;
    };

    // Posting is refused (one log line until reopened) while the application is not running.
    void open();
    void close();
    // Consecutive moves of one pointer merge into the last; past kMaxPending waiting events new
    // ones are dropped, with one log line until the frame takes the queue.
    void post(const Event& event);
    // Everything posted since the last take, in order.
    std::vector<Event> take();

    static constexpr size_t kMaxPending = 256;

private:
    std::mutex _mutex;
    std::vector<Event> _pending;
    bool _open = false;
    bool _closedLogged = false;
    bool _overflowLogged = false;
};

// The desktop's single touch: the first pointer down is the touch until it ends or is
// cancelled; other pointers meanwhile are ignored. A move or end of no pointer that began is a
// Java-side mistake: one log line per life, then ignored.
class SingleTouch {
public:
    enum class Verdict { Deliver, Ignore };
    Verdict accept(PhoneInput::Event::Type type, int pointerId);
    void reset() {
        _pointer.reset();
        _others.clear();
    }
    void forgetMistakes() { _mistakeLogged = false; }

private:
    std::optional<int> _pointer;
    std::set<int> _others;  // pointers that went down while the touch was held
    bool _mistakeLogged = false;
};

}  // namespace eng::phone
