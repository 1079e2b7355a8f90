#pragma once

#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {

// Pictures decoded from files, side by side on one texture, so that drawing them in turn takes
// one batch instead of a change of texture each. Every picture gets a border of its own edge
// pixels, so linear filtering at its edges samples what clamping at the edge of a texture of
// its own would. The page drops its pixels once uploaded and decodes its files again after a
// lost GL context, like a texture of one file.
class TexturePage : public Texture2D {
public:
    // Pixels of one file (premultiplied) and the asset path they were decoded from.
    struct Picture {
        std::string path;
        Image image;
    };
    static constexpr int kBorder = 2;

    // Packs as many of `pictures` as fit in rows on a page `width` pixels wide and at most
    // `maxHeight` high (the tallest first). For each picture, a texture of its size placed on the
    // page, or null for one that did not fit; their pixels are moved out. All null when fewer
    // than two fit: a page of one picture saves nothing.
    static std::vector<Texture2D*> pack(std::vector<Picture>& pictures, int width, int maxHeight);

private:
    struct Place {
        std::string path;
        int x = 0, y = 0, width = 0, height = 0;
    };
    void collectRebuildJobs(std::vector<GLRebuildJob>& jobs) override;
    bool rebuildGLObjects() override;
    void copyIn(const Image& image, int x, int y);

    std::vector<Place> _places;
    // A rebuild's files: read on the GL thread, decoded on workers.
    std::vector<std::vector<uint8_t>> _fileBytes;
    std::vector<Image> _decoded;
    std::vector<std::string> _errors;
};

}  // namespace eng
