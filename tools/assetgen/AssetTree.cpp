/*
 * Writes files below one output folder and packs collected sprite frames into textures with a
 * plist each. The write methods get their target from pathFor(), which creates the folder and
 * notes the relative name. addFrame() only stores pictures; writeAtlases() later sorts, packs and
 * paints them, and sends the results through writePng() and writeText(). One mutex guards the list
 * of files and the map of frames in pathFor() and addFrame(). writeAtlases() walks the map without
 * it, so all frames must have been added before it starts.
 */
#include "tools/assetgen/AssetTree.h"

#include <stb_image_write.h>
#include <stb_rect_pack.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/assetgen/Draw.h"

namespace fs = std::filesystem;

namespace assetgen {

// The name is noted before the caller writes the content, so it stays in the list even if that
// write throws. A name asked for twice is listed twice.
std::string AssetTree::pathFor(const std::string& relative) {
    fs::path p = fs::path(_root) / relative;
    std::lock_guard<std::mutex> lock(_mutex);
    fs::create_directories(p.parent_path());
    _files.push_back(relative);
    return p.string();
}

void AssetTree::writePng(const std::string& relative, const Surface& image) {
    std::string path = pathFor(relative);
    if (!image.writePng(path))
        throw std::runtime_error("cannot write " + path);
}

void AssetTree::writeJpeg(const std::string& relative, const Surface& image, int quality) {
    std::string path = pathFor(relative);
    int w = image.width(), h = image.height();
    // Drawing that Cairo still holds back must reach the pixels before they are read directly.
    cairo_surface_flush(image.get());
    const unsigned char* data = cairo_image_surface_get_data(image.get());
    // Cairo may pad its rows, so a row starts at y * stride and not at y * w * 4.
    int stride = cairo_image_surface_get_stride(image.get());
    std::vector<unsigned char> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Cairo stores native-endian ARGB: bytes B, G, R, A on little-endian machines.
            const unsigned char* px = data + y * stride + x * 4;
            unsigned char* out = &rgb[(size_t(y) * w + x) * 3];
            // JPEG has no alpha, so it is dropped. Cairo's colours are premultiplied, which makes
            // transparent parts come out as if laid on black: half-transparent white becomes mid
            // grey.
            out[0] = px[2];
            out[1] = px[1];
            out[2] = px[0];
        }
    }
    if (!stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), quality))
        throw std::runtime_error("cannot write " + path);
}

void AssetTree::writeText(const std::string& relative, const std::string& text) {
    std::string path = pathFor(relative);
    // Binary mode keeps newlines as they are on each platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void AssetTree::copyFile(const std::string& relative, const std::string& source) {
    std::string path = pathFor(relative);
    // Overwriting allows a second run into the same folder. A failed copy throws by itself, so no
    // check follows.
    fs::copy_file(source, path, fs::copy_options::overwrite_existing);
}

// atlas is the plist's path within the tree, and its first frame creates the entry. An empty
// picture is refused here; a repeated name is noticed only when the atlas is written.
void AssetTree::addFrame(const std::string& atlas, const std::string& name, const Surface& image) {
    if (image.empty())
        throw std::runtime_error("empty frame " + name);
    std::lock_guard<std::mutex> lock(_mutex);
    _atlases[atlas].push_back(FrameArt{name, image});
}

void AssetTree::writeAtlases(int maxSize) {
    // The mutex must not be held here: writeAtlas() reaches pathFor(), which locks it, and it
    // can't be locked twice by one thread.
    for (auto& [plist, frames] : _atlases)
        writeAtlas(plist, frames, maxSize);
}

// Leaves the plist element open; the caller has to close it after its content.
std::string plistHeader() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n";
}

// A single pass over the input, so the ampersands it adds are not escaped again. Bytes of UTF-8
// characters pass through unchanged.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

constexpr int kPadding = 2;  // one pixel of extruded edge on each side, then one clear pixel

// Returns true when all rectangles fit, with their places in x and y. After a false result the
// places are leftovers of the last attempt and mean nothing.
bool tryPack(std::vector<stbrp_rect>& rects, int w, int h) {
    // Both skyline heuristics; the best-fit one often packs mixed sizes tighter.
    for (int heuristic : {STBRP_HEURISTIC_Skyline_BL_sortHeight, STBRP_HEURISTIC_Skyline_BF_sortHeight}) {
        // At least one node per pixel of width lets the packer work with exact widths instead of
        // rounding them up. The context points into this vector, so it must live until packing is
        // done.
        std::vector<stbrp_node> nodes(size_t(w) + 8);
        stbrp_context ctx;
        stbrp_init_target(&ctx, w, h, nodes.data(), int(nodes.size()));
        stbrp_setup_heuristic(&ctx, heuristic);
        for (auto& r : rects)
            r.was_packed = 0;
        if (stbrp_pack_rects(&ctx, rects.data(), int(rects.size())) == 1)
            return true;
    }
    return false;
}

}  // namespace

void AssetTree::writeAtlas(const std::string& plist, std::vector<FrameArt>& frames, int maxSize) {
    // Sorting makes the result independent of the order in which frames were added. It reorders
    // the tree's own list.
    std::sort(frames.begin(), frames.end(),
              [](const FrameArt& a, const FrameArt& b) { return a.name < b.name; });
    // A repeated name would give the plist two entries under one key.
    std::set<std::string> names;
    for (auto& f : frames)
        if (!names.insert(f.name).second)
            throw std::runtime_error("duplicate frame " + f.name + " in " + plist);

    std::vector<stbrp_rect> rects(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        // The id leads from a rectangle back to its frame, whatever order the packer leaves them
        // in.
        rects[i].id = int(i);
        // The padding is part of the packed size: a 34 px shard takes 38 px.
        rects[i].w = frames[i].image.width() + 2 * kPadding;
        rects[i].h = frames[i].image.height() + 2 * kPadding;
    }
    // The smallest texture that holds everything, in steps of 64 pixels (the engine clamps and
    // does not mipmap, so sides need not be powers of two).
    std::vector<std::pair<int, int>> sizes;
    for (int w = 64; w <= maxSize; w += 64)
        for (int h = 64; h <= maxSize; h += 64)
            if (h <= w * 2 && w <= h * 2)
                sizes.push_back({w, h});
    // Smallest area first, and of equal areas the wider one, so 128 x 64 is tried before 64 x 128.
    // The first size that packs is therefore the one wanted.
    std::sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        return a.first * a.second != b.first * b.second ? a.first * a.second < b.first * b.second
                                                        : a.first > b.first;
    });
    long long area = 0;
    for (const auto& r : rects)
        area += (long long)r.w * r.h;
    int texW = 0, texH = 0;
    for (auto [w, h] : sizes) {
        // Skips sizes that can't possibly hold the frames. Fifty rectangles of 38 x 38 cover 72200
        // px, which rules out 256 x 256 without trying to pack.
        if ((long long)w * h < area)
            continue;
        if (tryPack(rects, w, h)) {
            texW = w;
            texH = h;
            break;
        }
    }
    // A width of 0 means that no size worked: a frame is too large, or there are too many for one
    // texture.
    if (texW == 0)
        throw std::runtime_error("atlas " + plist + " does not fit in " + std::to_string(maxSize));

    Surface tex(texW, texH);
    std::ostringstream xml;
    xml << plistHeader() << "<dict>\n    <key>frames</key>\n    <dict>\n";
    std::vector<PackedFrame> placed(frames.size());
    // From here on positions are those of the picture itself, without the padding, and placed has
    // the order of frames.
    for (const auto& r : rects)
        placed[size_t(r.id)] =
            PackedFrame{frames[size_t(r.id)].name, r.x + kPadding, r.y + kPadding,
                        frames[size_t(r.id)].image.width(), frames[size_t(r.id)].image.height()};
    {
        Pen cr(tex);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        for (size_t i = 0; i < frames.size(); ++i) {
            const PackedFrame& p = placed[i];
            const Surface& img = frames[i].image;
            // Extrude the edge pixels by one so that filtering at the frame's border never
            // picks up a neighbour.
            cairo_save(cr);
            cairo_rectangle(cr, p.x - 1, p.y - 1, p.w + 2, p.h + 2);
            cairo_clip(cr);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx || dy) {
                        cairo_set_source_surface(cr, img.get(), p.x + dx, p.y + dy);
                        cairo_paint(cr);
                    }
            cairo_restore(cr);
            // The frame itself comes last, clipped to its own rectangle, and replaces whatever the
            // shifted copies left there.
            cairo_save(cr);
            cairo_rectangle(cr, p.x, p.y, p.w, p.h);
            cairo_clip(cr);
            cairo_set_source_surface(cr, img.get(), p.x, p.y);
            cairo_paint(cr);
            cairo_restore(cr);
        }
    }
    // Frames are stored whole and upright, so the offset is zero, rotated is false and the source
    // size equals the frame size.
    for (const PackedFrame& p : placed) {
        xml << "        <key>" << xmlEscape(p.name) << "</key>\n        <dict>\n"
            << "            <key>frame</key>\n            <string>{{" << p.x << "," << p.y << "},{" << p.w
            << "," << p.h << "}}</string>\n"
            << "            <key>offset</key>\n            <string>{0,0}</string>\n"
            << "            <key>rotated</key>\n            <false/>\n"
            << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << p.w << "," << p.h
            << "}}</string>\n"
            << "            <key>sourceSize</key>\n            <string>{" << p.w << "," << p.h
            << "}</string>\n"
            << "        </dict>\n";
    }
    // "ani/revive/fuhuo.plist" gives the texture "ani/revive/fuhuo.png". The plist names just
    // "fuhuo.png", so the two files have to stay in the same folder.
    std::string stem = fs::path(plist).stem().string();
    std::string folder = fs::path(plist).parent_path().string();
    std::string texFile = stem + ".png";
    xml << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
        << "        <key>format</key>\n        <integer>2</integer>\n"
        << "        <key>size</key>\n        <string>{" << texW << "," << texH << "}</string>\n"
        << "        <key>textureFileName</key>\n        <string>" << texFile << "</string>\n"
        << "    </dict>\n</dict>\n</plist>\n";
    // A plist at the top has no folder. A leading slash would make the path absolute, and joining
    // it to the root would drop the root.
    writePng(folder.empty() ? texFile : folder + "/" + texFile, tex);
    writeText(plist, xml.str());
}

}  // namespace assetgen
