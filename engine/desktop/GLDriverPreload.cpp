#include "engine/desktop/GLDriverPreload.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/render/GL.h"

namespace eng::desktop {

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

GLDriverPreload::GLDriverPreload() {
    const std::string path = driverPath();
    if (!path.empty())
        _worker = std::thread([this, path] { _handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); });
}

GLDriverPreload::~GLDriverPreload() {
    if (_worker.joinable())
        _worker.join();
    if (_handle)
        dlclose(_handle);
}

}  // namespace eng::desktop
