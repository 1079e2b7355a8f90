#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace eng {

// Something that owns GL objects of the current context and can make them again.
//
// A phone drops the GL context when the app goes to the background and hands a new, empty one
// when it comes back: every texture, buffer, shader and framebuffer made before is gone, and the
// names held for them mean nothing in the new context. Each owner registers itself here (by
// deriving from this class) and keeps on the CPU what it needs to make its objects again: a
// texture its file or its pixels, a renderer its shader sources, a render target its size and,
// when saved before the loss, its pixels.
// CPU work of a rebuild that may run on any thread; the costliest start first.
struct GLRebuildJob {
    size_t cost = 0;  // bytes to decode, say
    std::function<void()> run;
};

class GLObject {
public:
    GLObject(const GLObject&) = delete;
    GLObject& operator=(const GLObject&) = delete;

protected:
    GLObject();
    virtual ~GLObject();

private:
    friend class GLObjects;
    // While the old context still lives (the platform's pause): copy to the CPU what cannot be
    // made again from a source (the pixels of render targets).
    virtual void saveGLContents() {}
    // The context is gone: drop every GL name without deleting it.
    virtual void forgetGLObjects() = 0;
    // Work that needs no GL and may run on any thread (decoding a file again), added to `jobs`;
    // the jobs of all owners run in parallel before the rebuilds.
    virtual void collectRebuildJobs(std::vector<GLRebuildJob>& jobs) {}
    // A new context is current: make the objects again. False when the source was lost (the
    // object is made empty, with a log line). Objects with no rebuild jobs go first (textures
    // before the rest), while the jobs run; then those whose jobs are done.
    virtual bool rebuildGLObjects() = 0;
    virtual bool isTexture() const { return false; }

    GLObject* _prev = nullptr;
    GLObject* _next = nullptr;
};

// What one rebuild did.
struct GLRebuildStats {
    size_t textures = 0;            // textures made again
    size_t decodedFiles = 0;        // of those, decoded from their files again
    size_t failedFiles = 0;         // files that could not be read or decoded (left transparent)
    size_t otherObjects = 0;        // renderers, render targets
    double decodeMilliseconds = 0;  // until the last file is read and decoded again (in parallel
                                    // with the rest of the rebuild)
    double milliseconds = 0;        // wall time of the whole rebuild
};

// Every live GL owner of the process. All calls on the GL thread.
class GLObjects {
public:
    // Before a possible loss, with the old context still current (the platform's pause):
    // render targets keep a copy of their pixels to put back after a rebuild.
    static void saveContents();
    // After the context was lost and a new one is current: every owner forgets its old names
    // and makes its objects again; the next frame draws as if nothing happened.
    static GLRebuildStats rebuildAfterContextLoss();
    // The context is gone and none replaces it yet (the process ends, a test): forget only.
    static void forgetAll();
    static size_t count();

private:
    friend class GLObject;
    static std::vector<GLObject*> all();
    static void link(GLObject* object);
    static void unlink(GLObject* object);
};

}  // namespace eng
