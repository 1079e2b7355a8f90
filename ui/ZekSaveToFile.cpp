/*
 * Renders a node into a texture and writes it as a picture to the writable folder, keeping the
 * path in the settings so that the next save can delete that file. The order is check the name,
 * render, delete the old picture, write the new one, store its path, run done, copy to the album.
 * A failure up to the write returns false, and then done does not run.
 */
#include "ui/ZekSaveToFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/platform/MessageBox.h"
#include "platform/CPlatformDelegate.h"
#include "ui/CStrinCfg.h"
#include "ui/ZekNodeHelpers.h"

namespace {

constexpr const char* kPreviousPictureKey = "preSaveImageFile";

std::string timeStampName() {
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. The numbers are not padded,
    // and two saves within one second get the same name.
    const std::tm now = zek_GetTimeInfo();
    char name[64];
    std::snprintf(name, sizeof name, "%d_%d_%d_%d_%d_%d.png", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                  now.tm_hour, now.tm_min, now.tm_sec);
    return name;
}

// The stored name comes from the settings store: delete it only when it is a picture we wrote
// into the writable folder.
void deletePreviousPicture(const std::string& writable) {
    const std::string previous = eng::UserDefault::getInstance().getStringForKey(kPreviousPictureKey);
    if (previous.empty()) {
        return;
    }
    namespace fs = std::filesystem;
    const fs::path folder = fs::weakly_canonical(fs::path(writable));
    const fs::path file = fs::weakly_canonical(fs::path(previous));
    // Both paths are resolved first, so ".." parts and links don't affect the comparison. Only
    // files directly in the folder match, not those in subfolders.
    if (file.parent_path() != folder) {
        eng::log("zek_SaveToFile: not deleting \"%s\": outside %s", previous.c_str(), writable.c_str());
        return;
    }
    // With an error code, remove does not throw; a file that is already gone or can't be deleted
    // is ignored.
    std::error_code error;
    fs::remove(file, error);
}

}  // namespace

bool zek_SaveToFile(eng::Node* node, std::function<void()> done, const std::string& fileName,
                    bool copyToAlbum, bool showResult) {
    if (!node) {
        return false;
    }
    const std::string name = fileName.empty() ? timeStampName() : fileName;
    // The name is appended to the folder path, so it must be a plain file name. This also keeps
    // the stored path directly inside the folder, as deletePreviousPicture requires.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
        name == "..") {
        eng::log("zek_SaveToFile: refusing the file name \"%s\"", name.c_str());
        return false;
    }
    const eng::Size size = node->getContentSize();
    eng::RenderTexture* target = eng::RenderTexture::create(static_cast<int>(std::lround(size.width)),
                                                            static_cast<int>(std::lround(size.height)));
    if (!target) {
        eng::log("zek_SaveToFile: cannot render a %.0fx%.0f picture", size.width, size.height);
        return false;
    }
    target->render(*node);

    const std::string writable = eng::FileUtils::getInstance().getWritablePath();
    // Must come before the write: with the same file name used twice, deleting afterwards would
    // remove the new picture.
    deletePreviousPicture(writable);
    const std::string path = writable + name;
    if (!target->saveToFile(path)) {
        eng::log("zek_SaveToFile: cannot write %s", path.c_str());
        return false;
    }
    eng::UserDefault::getInstance().setStringForKey(kPreviousPictureKey, path);
    if (done) {
        done();
    }
    if (copyToAlbum) {
        // A failed copy changes only the message, not the result: true means the file was written.
        // Without copyToAlbum, showResult has no effect.
        const bool copied = CPlatformDelegate::getInstance()->doCopyPictureToPhoto(path, name, false);
        if (showResult) {
            eng::showMessageBox("", getLocalString(copied ? "saveTip" : "saveFaild"));
        }
    }
    return true;
}

bool zek_SaveToFile(const std::string& fileName, eng::Node* node, bool copyToAlbum, bool showResult,
                    std::function<void()> done) {
    return zek_SaveToFile(node, std::move(done), fileName, copyToAlbum, showResult);
}
