/*
 * Accepts only the None host kind, which needs no start; for other kinds startHost logs and
 * returns false.
 */
#include "engine/jni/Host.h"

#include "engine/base/Log.h"

namespace eng::jni {

bool startHost(const HostOptions& options) {
    if (options.kind == HostKind::None)
        return true;
    eng::log("Host: this host kind is not available yet; Java calls behave as missing methods");
    return false;
}

void stopHost() {}

bool isDesktopHostAvailable() {
    return false;
}

}  // namespace eng::jni
