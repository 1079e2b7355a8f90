/*
 * Turns encoded image bytes into four-channel pixels with stb_image and edits those pixels in
 * place. Both loaders only fetch bytes and end in decode, and a failure comes back as an empty
 * image. The premultiplied flag travels with the pixels and turns a repeated alpha conversion into
 * a no-op.
 */
#include "engine/render/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/base/FileUtils.h"

namespace eng {

Image Image::decode(const std::vector<uint8_t>& bytes, std::string* error) {
    Image image;
    if (bytes.empty()) {
        if (error)
            *error = "no data";
        return image;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so the buffer size below uses 4 and not
    // channels, the file's own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        if (error)
            *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return image;
    }
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return image;
}

Image Image::loadAsset(const std::string& filename, std::string* error) {
    auto bytes = FileUtils::getInstance().getDataFromFile(filename);
    if (bytes.empty()) {
        if (error)
            *error = "missing file";
        return {};
    }
    return decode(bytes, error);
}

Image Image::loadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error)
            *error = "missing file";
        return {};
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode(bytes, error);
}

void Image::premultiplyAlpha() {
    if (premultiplied)
        return;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 =
        // 100.
        for (int c = 0; c < 3; ++c)
            pixels[i + c] = uint8_t((pixels[i + c] * a + 127) / 255);
    }
    premultiplied = true;
}

void Image::unpremultiplyAlpha() {
    if (!premultiplied)
        return;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        // Alpha 0 would divide by zero and has no colour to recover; at 255 both forms are equal.
        if (a == 0 || a == 255)
            continue;
        // Rounding can lose a step: 100 at alpha 128 gives (25500 + 64) / 128 = 199, not the
        // earlier 200. The min keeps a colour larger than its alpha from wrapping round.
        for (int c = 0; c < 3; ++c)
            pixels[i + c] = uint8_t(std::min(255u, (pixels[i + c] * 255u + a / 2) / a));
    }
    premultiplied = false;
}

bool Image::savePNG(const std::string& path) const {
    if (empty())
        return false;
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

void Image::flipVertically() {
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Rows swap in pairs from the outside in; with height 5 the middle row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &pixels[size_t(y) * row];
        uint8_t* b = &pixels[size_t(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace eng
