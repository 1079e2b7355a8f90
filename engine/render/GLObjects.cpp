#include "engine/render/GLObjects.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Redraw.h"

namespace eng {
namespace {

std::mutex s_mutex;
GLObject* s_first = nullptr;
size_t s_count = 0;

// Runs jobs on a few threads of its own, the costliest first, while the caller does the GL work;
// the caller helps with what is left once it is done (finish()).
class Workers {
public:
    explicit Workers(std::vector<GLRebuildJob>& jobs) : _jobs(jobs) {
        std::stable_sort(_jobs.begin(), _jobs.end(),
                         [](const GLRebuildJob& a, const GLRebuildJob& b) { return a.cost > b.cost; });
        const size_t cores = std::max(1u, std::thread::hardware_concurrency());
        const size_t threads = std::min({_jobs.size(), cores, size_t(8)});
        _threads.reserve(threads);
        for (size_t i = 0; i < threads; ++i)
            _threads.emplace_back([this] { work(); });
    }
    ~Workers() { finish(); }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    void finish() {
        work();
        for (std::thread& t : _threads)
            t.join();
        _threads.clear();
    }

private:
    void work() {
        for (size_t i = _next++; i < _jobs.size(); i = _next++)
            _jobs[i].run();
    }

    std::vector<GLRebuildJob>& _jobs;
    std::atomic<size_t> _next{0};
    std::vector<std::thread> _threads;
};

}  // namespace

GLObject::GLObject() {
    GLObjects::link(this);
}

GLObject::~GLObject() {
    GLObjects::unlink(this);
}

void GLObjects::link(GLObject* object) {
    std::lock_guard<std::mutex> lock(s_mutex);
    object->_next = s_first;
    if (s_first)
        s_first->_prev = object;
    s_first = object;
    ++s_count;
}

void GLObjects::unlink(GLObject* object) {
    std::lock_guard<std::mutex> lock(s_mutex);
    if (object->_prev)
        object->_prev->_next = object->_next;
    else
        s_first = object->_next;
    if (object->_next)
        object->_next->_prev = object->_prev;
    object->_prev = object->_next = nullptr;
    --s_count;
}

size_t GLObjects::count() {
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_count;
}

std::vector<GLObject*> GLObjects::all() {
    std::lock_guard<std::mutex> lock(s_mutex);
    std::vector<GLObject*> objects;
    objects.reserve(s_count);
    for (GLObject* o = s_first; o; o = o->_next)
        objects.push_back(o);
    // Oldest first, so a rebuild makes objects in the order they were first made.
    std::reverse(objects.begin(), objects.end());
    return objects;
}

void GLObjects::saveContents() {
    const std::vector<GLObject*> objects = all();
    for (GLObject* o : objects)
        o->saveGLContents();
}

void GLObjects::forgetAll() {
    const std::vector<GLObject*> objects = all();
    for (GLObject* o : objects)
        o->forgetGLObjects();
}

GLRebuildStats GLObjects::rebuildAfterContextLoss() {
    const auto start = std::chrono::steady_clock::now();
    auto since = [&start] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    const std::vector<GLObject*> objects = all();
    GLRebuildStats stats;
    for (GLObject* o : objects)
        o->forgetGLObjects();
    std::vector<GLRebuildJob> jobs;
    std::vector<GLObject*> waiting;  // those whose files are being decoded
    std::vector<GLObject*> ready;    // the others, textures first
    for (bool textures : {true, false}) {
        for (GLObject* o : objects) {
            if (o->isTexture() != textures)
                continue;
            const size_t before = jobs.size();
            o->collectRebuildJobs(jobs);
            (jobs.size() > before ? waiting : ready).push_back(o);
        }
    }
    stats.decodedFiles = waiting.size();  // only textures decode files
    auto rebuild = [&stats](GLObject* o) {
        if (!o->rebuildGLObjects())
            ++stats.failedFiles;
        ++(o->isTexture() ? stats.textures : stats.otherObjects);
    };
    {
        // The GL thread makes everything that needs no file while the files decode. Render targets
        // wrap textures of their own, never decoded ones, so they need not wait either.
        Workers workers(jobs);
        for (GLObject* o : ready)
            rebuild(o);
        workers.finish();
    }
    stats.decodeMilliseconds = since();
    for (GLObject* o : waiting)
        rebuild(o);
    stats.milliseconds = since();
    log("GLObjects: the GL context was lost; %zu textures (%zu decoded again, %zu lost) and %zu other "
        "objects rebuilt in %.1f ms (%.1f ms reading and decoding files)",
        stats.textures, stats.decodedFiles, stats.failedFiles, stats.otherObjects, stats.milliseconds,
        stats.decodeMilliseconds);
    // The new surface holds no picture yet, whatever the scene did.
    Redraw::request();
    return stats;
}

}  // namespace eng
