/*
 * Switches label drawing to the Java rasterizer in three steps, JVM, method check, installation,
 * so that a failure at either of the first two leaves the current rasterizer in place.
 */
#include "engine/desktop/JavaText.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/desktop/Host.h"
#include "engine/jni/JavaTextRasterizer.h"
#include "engine/jni/JniBackend.h"

namespace eng::desktop {

bool useJavaText(const std::string& hostJar) {
    if (!jni::startJvm(hostJar)) {
        log("text: no JVM for the Java text; Pango draws the labels");
        return false;
    }
    auto backend = std::make_shared<jni::JniBackend>();
    // Checked before installing, so a jar lacking a method is reported here by name.
    const std::string missing = jni::JavaTextRasterizer::firstMissingMethod(*backend);
    if (!missing.empty()) {
        log("text: %s has no %s; Pango draws the labels", jni::JavaTextRasterizer::kClass, missing.c_str());
        return false;
    }
    text::setTextRasterizer(std::make_shared<jni::JavaTextRasterizer>(backend));
    log("text: labels are drawn by %s", jni::JavaTextRasterizer::kClass);
    return true;
}

}  // namespace eng::desktop
