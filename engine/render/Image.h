#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A decoded RGBA8 image, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    bool premultiplied = false;
    std::vector<uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* pixel(int x, int y) { return &pixels[(size_t(y) * width + x) * 4]; }
    const uint8_t* pixel(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }

    // PNG or JPEG bytes (stb_image); empty image on failure, `error` says why.
    static Image decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    // An asset file through FileUtils.
    static Image loadAsset(const std::string& filename, std::string* error = nullptr);
    // A file by absolute or working-directory path.
    static Image loadFile(const std::string& path, std::string* error = nullptr);

    void premultiplyAlpha();
    // Undoes premultiplication (for writing files).
    void unpremultiplyAlpha();
    // Writes a PNG of straight-alpha pixels (call unpremultiplyAlpha on a copy first if needed).
    bool savePNG(const std::string& path) const;
    void flipVertically();
};

}  // namespace eng
