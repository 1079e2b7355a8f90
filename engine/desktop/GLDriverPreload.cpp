#include "engine/desktop/GLDriverPreload.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/render/GL.h"

namespace eng::desktop {
namespace {

// A sanitizer's dlopen aborts the process on RTLD_DEEPBIND.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized =
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

}  // namespace

std::string GLDriverPreload::driverPath() {
    std::string dir;
    if (const char* paths = std::getenv("LIBGL_DRIVERS_PATH"); paths && *paths) {
        dir = paths;
        dir = dir.substr(0, dir.find(':'));
    } else {
        // Mesa keeps its drivers in "dri" beside the GL libraries we link.
        Dl_info info{};
        if (dladdr(reinterpret_cast<const void*>(&glGetString), &info) && info.dli_fname) {
            const std::string library = info.dli_fname;
            const size_t slash = library.rfind('/');
            if (slash != std::string::npos)
                dir = library.substr(0, slash) + "/dri";
        }
    }
    if (dir.empty())
        return {};
    // Mesa builds every gallium driver into one file under several names; the software one is
    // always there, and loading it loads the code the others share.
    const std::string file = dir + "/swrast_dri.so";
    return access(file.c_str(), R_OK) == 0 ? file : std::string();
}

bool GLDriverPreload::bindsDriverFirst() {
    if (kSanitized)
        return false;
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return !set("LD_PRELOAD") && !set("LD_AUDIT");
}

GLDriverPreload::GLDriverPreload(Where where) {
    const std::string path = driverPath();
    if (path.empty())
        return;
    if (where == Where::Here)
        load(path);
    else
        _worker = std::thread([this, path] { load(path); });
}

void GLDriverPreload::load(const std::string& path) {
    // Mesa opens the driver again by its own name and gets this copy, relocated as loaded here.
    _handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | (bindsDriverFirst() ? RTLD_DEEPBIND : 0));
}

GLDriverPreload::~GLDriverPreload() {
    if (_worker.joinable())
        _worker.join();
    if (_handle)
        dlclose(_handle);
}

}  // namespace eng::desktop
