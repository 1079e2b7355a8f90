#include "engine/render/GLObjects.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"

namespace eng {
namespace {

std::mutex s_mutex;
GLObject* s_first = nullptr;
size_t s_count = 0;

// Runs the jobs on a few threads, the costliest first; the caller's thread is one of them.
void runInParallel(std::vector<GLRebuildJob>& jobs) {
    if (jobs.empty())
        return;
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const GLRebuildJob& a, const GLRebuildJob& b) { return a.cost > b.cost; });
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            jobs[i].run();
    };
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t helpers = std::min({jobs.size(), cores, size_t(8)}) - 1;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i)
        threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads)
        t.join();
}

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
    const std::vector<GLObject*> objects = all();
    GLRebuildStats stats;
    for (GLObject* o : objects)
        o->forgetGLObjects();
    std::vector<GLRebuildJob> jobs;
    for (GLObject* o : objects)
        o->collectRebuildJobs(jobs);
    stats.decodedFiles = jobs.size();  // only textures decode files
    runInParallel(jobs);
    stats.decodeMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Textures first: render targets rebuild around their own texture objects.
    for (bool textures : {true, false}) {
        for (GLObject* o : objects) {
            if (o->isTexture() != textures)
                continue;
            if (!o->rebuildGLObjects())
                ++stats.failedFiles;
            ++(textures ? stats.textures : stats.otherObjects);
        }
    }
    stats.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    log("GLObjects: the GL context was lost; %zu textures (%zu decoded again, %zu lost) and %zu other "
        "objects rebuilt in %.1f ms (%.1f ms reading and decoding files)",
        stats.textures, stats.decodedFiles, stats.failedFiles, stats.otherObjects, stats.milliseconds,
        stats.decodeMilliseconds);
    return stats;
}

}  // namespace eng
