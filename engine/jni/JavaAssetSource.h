#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/jni/JavaObject.h"

namespace eng::jni {

// The app's assets as its Java side reads them: an object with `byte[] read(String name)` (null
// when there is no such file) and `boolean exists(String name)`, asked by the asset's name in
// the tree ("img/cell_ui.png"). org.hostapp.phone.PhoneAssets is one; on a phone, a wrapper of
// AssetManager. Any thread may read.
class JavaAssetSource : public AssetSource {
public:
    static constexpr const char* kRead = "read";
    static constexpr const char* kReadDescriptor = "(Ljava/lang/String;)[B";
    static constexpr const char* kExists = "exists";
    static constexpr const char* kExistsDescriptor = "(Ljava/lang/String;)Z";

    // Null when `source` is null or lacks a method; `missing` then says which ("read
    // (Ljava/lang/String;)[B"), or is empty for a null source.
    static std::shared_ptr<JavaAssetSource> create(JNIEnv* env, jobject source, std::string& missing);

    bool exists(const std::string& name) const override;
    bool read(const std::string& name, std::vector<uint8_t>& bytes) const override;

private:
    JavaAssetSource(JNIEnv* env, jobject source) : _object(env, source) {}

    JavaObject _object;
    JavaObject::Method _read;
    JavaObject::Method _exists;
};

}  // namespace eng::jni
