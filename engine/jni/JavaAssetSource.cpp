/*
 * Reads assets through a Java object whose two methods are looked up once, in create, and reused
 * for each exists and read. An instance is handed out only when both lookups succeeded.
 */
#include "engine/jni/JavaAssetSource.h"

namespace eng::jni {

std::shared_ptr<JavaAssetSource> JavaAssetSource::create(JNIEnv* env, jobject source, std::string& missing) {
    missing.clear();
    if (!env || !source)
        return nullptr;
    // The constructor is private, so make_shared cannot reach it. If a method is missing, dropping
    // this pointer also drops the JavaObject made here.
    std::shared_ptr<JavaAssetSource> assets(new JavaAssetSource(env, source));
    assets->_read = assets->_object.method(env, kRead, kReadDescriptor);
    assets->_exists = assets->_object.method(env, kExists, kExistsDescriptor);
    if (!assets->_read)
        missing = std::string(kRead) + " " + kReadDescriptor;
    else if (!assets->_exists)
        missing = std::string(kExists) + " " + kExistsDescriptor;
    return missing.empty() ? assets : nullptr;
}

bool JavaAssetSource::exists(const std::string& name) const {
    return _object.callBool(_exists, name).value_or(false);
}

bool JavaAssetSource::read(const std::string& name, std::vector<uint8_t>& bytes) const {
    std::optional<std::vector<uint8_t>> answer = _object.callBytes(_read, name);
    if (!answer)
        return false;
    // Replaced only on success: a failed read leaves the caller's bytes untouched, and an empty
    // array counts as a successful read.
    bytes = std::move(*answer);
    return true;
}

}  // namespace eng::jni
