// Skeletal animations: the jewel bursts and stars of a cleared block, and the revive help.
// Each file has the movement "Animation1" and sends the frame event "end" on its last frame.
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Palette.h"
#include "tools/assetgen/Stages.h"

namespace assetgen {

Surface miniGem(int colour, double r);

namespace {

// One pose of a bone at one frame; the defaults are an unmoved, unscaled, opaque picture. x and y
// are offsets from the armature's centre with y pointing up, rotation is in degrees and opacity
// runs from 0 to 255. tween decides what happens until the next key: blend towards it, or hold
// this pose.
struct Key {
    int frame;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, opacity = 255;
    bool tween = true;
};

// The name ties the bone to its track in the written file, so it must be unique within its
// armature. display has to equal a frame name passed to addFrame, or the preview finds no picture
// for it. keys must hold at least one key, in ascending frame order, because toJson and poseAt
// take the front key and poseAt divides by the gap between neighbours.
struct Bone {
    std::string name;
    std::string display;
    std::vector<Key> keys;
};

// duration counts frames from 0, so the last one is duration - 1. The order of bones is the
// drawing order in the preview, later ones over earlier ones. atlas is the bare plist file name,
// without the folder that addFrame is given.
struct Armature {
    std::string name;
    std::string atlas;
    int duration = 0;
    bool loop = false;
    std::vector<Bone> bones;
};

// Shorthand for the common key: one scale for both axes, and tween left on.
Key key(int frame, double x, double y, double scale, double rotation, double opacity) {
    Key k;
    k.frame = frame;
    k.x = x;
    k.y = y;
    k.scaleX = k.scaleY = scale;
    k.rotation = rotation;
    k.opacity = opacity;
    return k;
}

// Writes the first key of each bone as its resting pose under "bones", then all its keys as a
// track under the bone's name. The text is built in memory and ends with a newline.
std::string toJson(const Armature& a) {
    rapidjson::StringBuffer buf;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
    w.SetIndent(' ', 1);
    // Rounds to two decimals and writes whole results as integers, which keeps the files short:
    // 0.456 gives 0.46, 18.004 gives 18, and -0.001 gives 0 instead of a negative zero. The 1e9
    // limit keeps the cast to int in range.
    auto num = [&](double v) {
        double r = std::round(v * 100) / 100;
        if (r == std::floor(r) && std::fabs(r) < 1e9)
            w.Int(int(r));
        else
            w.Double(r);
    };
    w.StartObject();
    w.Key("version");
    w.Int(1);
    w.Key("name");
    w.String(a.name.c_str());
    w.Key("frameRate");
    w.Int(60);
    w.Key("atlases");
    w.StartArray();
    w.String(a.atlas.c_str());
    w.EndArray();
    w.Key("armature");
    w.StartObject();
    w.Key("bones");
    w.StartArray();
    for (const Bone& b : a.bones) {
        const Key& k = b.keys.front();
        w.StartObject();
        w.Key("name");
        w.String(b.name.c_str());
        w.Key("parent");
        w.String("");
        w.Key("display");
        w.String(b.display.c_str());
        w.Key("x");
        num(k.x);
        w.Key("y");
        num(k.y);
        w.Key("scaleX");
        num(k.scaleX);
        w.Key("scaleY");
        num(k.scaleY);
        w.Key("rotation");
        num(k.rotation);
        w.Key("opacity");
        num(k.opacity);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.Key("movements");
    w.StartArray();
    w.StartObject();
    w.Key("name");
    w.String("Animation1");
    w.Key("duration");
    w.Int(a.duration);
    w.Key("loop");
    w.Bool(a.loop);
    w.Key("tracks");
    w.StartObject();
    for (const Bone& b : a.bones) {
        // Tracks are found by bone name; two bones of one name would give the object the same
        // member twice.
        w.Key(b.name.c_str());
        w.StartArray();
        for (const Key& k : b.keys) {
            w.StartObject();
            w.Key("frame");
            w.Int(k.frame);
            w.Key("x");
            num(k.x);
            w.Key("y");
            num(k.y);
            w.Key("scaleX");
            num(k.scaleX);
            w.Key("scaleY");
            num(k.scaleY);
            w.Key("rotation");
            num(k.rotation);
            w.Key("opacity");
            num(std::clamp(k.opacity, 0.0, 255.0));
            w.Key("tween");
            w.Bool(k.tween);
            w.EndObject();
        }
        w.EndArray();
    }
    w.EndObject();
    w.Key("events");
    w.StartArray();
    w.StartObject();
    w.Key("frame");
    // Frames count from 0: a duration of 36 puts the event on frame 35, where the burst's tracks
    // have their last key.
    w.Int(a.duration - 1);
    w.Key("name");
    w.String("end");
    w.EndObject();
    w.EndArray();
    w.EndObject();
    w.EndArray();
    w.EndObject();
    return std::string(buf.GetString(), buf.GetSize()) + "\n";
}

// Colour 7 is the mixed one: shards 0, 1 and 2 take jewel colours 1, 3 and 5. The other colours
// ignore k.
Rgb shardColour(int colour, int k) {
    return colour == 7 ? jewelColour(1 + (k * 2) % 6) : jewelColour(colour);
}

// A splinter of a cut jewel: a sharp quad with a bright facet and a dark one.
Surface shard(int colour, int k) {
    const int S = 34;
    Surface s(S, S);
    Pen cr(s);
    Rgb c = shardColour(colour, k);
    // Three outlines, chosen by k, so that the pieces of one burst don't all look alike. The
    // corners stay at least 2 px inside the 34 px square, which leaves room for half the outline's
    // width.
    double pts[3][4][2] = {{{4, 17}, {17, 3}, {30, 14}, {15, 31}},
                           {{6, 6}, {28, 10}, {22, 28}, {9, 24}},
                           {{17, 2}, {31, 24}, {17, 31}, {3, 22}}};
    auto& p = pts[k % 3];
    cairo_move_to(cr, p[0][0], p[0][1]);
    for (int i = 1; i < 4; ++i)
        cairo_line_to(cr, p[i][0], p[i][1]);
    cairo_close_path(cr);
    // The fill leaves the path in place, so the stroke below draws its outline without building it
    // again. The stroke then consumes it, and the facet starts a fresh path.
    fillVertical(cr, 0, S, lighten(c, 0.55), darken(c, 0.35));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 1.5);
    setColor(cr, darken(c, 0.6));
    cairo_stroke(cr);
    // The bright facet is the triangle between the first two corners and the middle of the
    // picture.
    cairo_move_to(cr, p[0][0], p[0][1]);
    cairo_line_to(cr, p[1][0], p[1][1]);
    cairo_line_to(cr, 17, 17);
    cairo_close_path(cr);
    setColor(cr, Rgb{1, 1, 1}, 0.55);
    cairo_fill(cr);
    return s;
}

// A wide tinted glow with a small white core painted over it. Colour 7 has no single jewel colour,
// so it glows white.
Surface glow(int colour) {
    Surface s(110, 110);
    Pen cr(s);
    Rgb c = colour == 7 ? hex(0xFFFFFF) : lighten(jewelColour(colour), 0.35);
    radialGlow(cr, 55, 55, 55, c, 0.9);
    radialGlow(cr, 55, 55, 22, Rgb{1, 1, 1}, 0.9);
    return s;
}

// A soft halo, a pointed star and a white core, painted in that order. The stars() bones use it in
// each colour, and the revive help uses the one of colour 7.
Surface spark(int colour) {
    Surface s(56, 56);
    Pen cr(s);
    Rgb c = colour == 7 ? hex(0xFFF6C8) : lighten(jewelColour(colour), 0.45);
    radialGlow(cr, 28, 28, 26, c, 0.6);
    starPath(cr, 28, 28, 27, 4, 4, 0);
    setColor(cr, lighten(c, 0.6));
    cairo_fill(cr);
    cairo_arc(cr, 28, 28, 5, 0, 2 * kPi);
    setColor(cr, Rgb{1, 1, 1});
    cairo_fill(cr);
    return s;
}

std::string cstr(int v) {
    return std::to_string(v);
}

// A glow that swells and fades while shards fly out from the centre. Variant 1 has no number in
// its name: burst(1, 3) is "gemboom_3" and burst(2, 3) is "gemboom2_3". The shards draw from one
// generator in a fixed order, so adding, removing or moving a u(rng) call changes the values drawn
// after it.
Armature burst(int variant, int colour) {
    Armature a;
    a.name = (variant == 1 ? std::string("gemboom_") : "gemboom" + cstr(variant) + "_") + cstr(colour);
    a.atlas = "jewelblast.plist";
    a.duration = 36;
    // A fixed seed per variant and colour makes a rerun give the same burst. Colours 1 to 7 shift
    // the seed by at most 78 between them, less than the 97 of one variant step, so no two bursts
    // share a seed.
    std::mt19937 rng(uint32_t(variant * 97 + colour * 13));
    std::uniform_real_distribution<double> u(0, 1);
    Bone g{"glow", "jewelblast/glow_" + cstr(colour) + ".png", {}};
    double gs = variant == 4 ? 1.5 : 1.2;
    // The glow reaches full size at frame 7 and has faded out by frame 20. The last key only
    // carries the invisible pose to the end of the movement.
    g.keys = {key(0, 0, 0, 0.3, 0, 255), key(7, 0, 0, gs, 0, 210), key(20, 0, 0, gs * 1.25, 0, 0),
              key(35, 0, 0, gs * 1.25, 0, 0)};
    a.bones.push_back(g);
    int n = variant == 1 ? 8 : variant == 2 ? 6 : variant == 3 ? 9 : 7;
    for (int i = 0; i < n; ++i) {
        // Shards are spread evenly around the circle, each off by up to 0.3 radians, and the whole
        // ring is turned by the variant. Even with 9 shards the spacing is about 0.70 radians,
        // more than two opposite offsets together, so neighbours don't change places.
        double ang = 2 * kPi * i / n + (u(rng) - 0.5) * 0.6 + variant;
        // Variant 3 throws its shards 55 to 100 px, the others 75 to 120 px.
        double dist = (variant == 3 ? 55 : 75) + 45 * u(rng);
        double lift = variant == 2 ? 30 : 0;
        double spin = (u(rng) - 0.5) * 540;
        double r0 = u(rng) * 360;
        double sc = 0.7 + 0.5 * u(rng);
        // u stays below 1, so this takes off 0 to 5 frames and the shards vanish between frames 30
        // and 35.
        int endFrame = 35 - int(u(rng) * 6);
        double ex = dist * std::cos(ang), ey = dist * std::sin(ang) + lift;
        Bone b{"shard" + cstr(i), "jewelblast/shard_" + cstr(colour) + "_" + cstr(i % 3) + ".png", {}};
        // A fast start and a slow finish: 55% of the way is done by frame 6, the rest takes until
        // endFrame. y points up, so the 8 is a small hop and the -36 a fall, while the shard
        // shrinks and fades.
        b.keys = {key(0, 0, 0, sc * 0.5, r0, 255), key(6, ex * 0.55, ey * 0.55 + 8, sc, r0 + spin * 0.4, 255),
                  key(endFrame, ex, ey - 36, sc * 0.45, r0 + spin, 0)};
        // Extends the track to the last frame; a shard that already ends at 35 would get two keys
        // on the same frame.
        if (endFrame < 35)
            b.keys.push_back(key(35, ex, ey - 36, sc * 0.45, r0 + spin, 0));
        a.bones.push_back(b);
    }
    return a;
}

// Stars that pop up at scattered places around the centre, each after its own delay, then turn,
// rise a little and shrink away. Names follow the same pattern as in burst(): stars(1, 3) is
// "xingxing_3" and stars(3, 6) is "xingxing3_6".
Armature stars(int variant, int colour) {
    Armature a;
    a.name = (variant == 1 ? std::string("xingxing_") : "xingxing" + cstr(variant) + "_") + cstr(colour);
    a.atlas = "jewelblast.plist";
    a.duration = 42;
    std::mt19937 rng(uint32_t(variant * 31 + colour * 7 + 5));
    std::uniform_real_distribution<double> u(0, 1);
    int n = variant == 1 ? 4 : variant == 2 ? 5 : 6;
    for (int i = 0; i < n; ++i) {
        // The random turn is below 1 radian and six stars are about 1.05 radians apart, so the
        // stars keep their order around the ring.
        double ang = 2 * kPi * i / n + u(rng);
        double r = (variant == 2 ? 50 : 34) + 20 * u(rng);
        double x = r * std::cos(ang), y = r * std::sin(ang);
        double big = (variant == 3 && i % 2 == 0) ? 1.4 : 1.0;
        // A delay of 0 to 11 frames. The fade ends at start + 24, at most frame 35, so it stays
        // before the closing key at 41.
        int start = int(u(rng) * 12);
        Bone b{"star" + cstr(i), "jewelblast/spark_" + cstr(colour) + ".png", {}};
        b.keys = {key(0, x, y, 0, 0, 0)};
        // Holds the star invisible until its start; with a start of 0 this key would double the
        // first one.
        if (start > 0)
            b.keys.push_back(key(start, x, y, 0, 0, 0));
        for (const Key& k : {key(start + 10, x, y + 6, 1.1 * big, 45, 255),
                             key(start + 24, x, y + 14, 0.2, 120, 0), key(41, x, y + 14, 0.2, 120, 0)})
            b.keys.push_back(k);
        a.bones.push_back(b);
    }
    return a;
}

// The revive help: the top rows of a full board flash and lift away, then it starts again.
Armature revive() {
    Armature a;
    a.name = "fuhuo";
    a.atlas = "fuhuo.plist";
    a.duration = 120;
    a.loop = true;
    // The animation loops, so nothing may jump at the seam: the board has the same pose at both
    // ends, and the rows, the arrow and the sparkles are invisible there.
    Bone rays{"rays", "revive/rays.png", {key(0, 0, 10, 1, 0, 150), key(119, 0, 10, 1, 60, 150)}};
    Bone board{"board", "revive/board.png", {key(0, 0, 0, 1, 0, 255), key(119, 0, 0, 1, 0, 255)}};
    // The rows lie over the half that miniBoard(false) leaves empty. They fade in, flash at frames
    // 46 and 58, and from 64 to 84 rise from 52 to 120 while fading out.
    Bone top{"rows",
             "revive/rows_top.png",
             {key(0, 0, 52, 1, 0, 0), key(10, 0, 52, 1, 0, 255), key(40, 0, 52, 1, 0, 255),
              key(46, 0, 52, 1.04, 0, 140), key(52, 0, 52, 1, 0, 255), key(58, 0, 52, 1.04, 0, 140),
              key(64, 0, 52, 1, 0, 255), key(84, 0, 120, 1.1, 0, 0), key(119, 0, 120, 1.1, 0, 0)}};
    // The arrow appears from frame 60 to 70, as the rows start to lift, and follows them up.
    Bone arrow{"arrow",
               "revive/arrow.png",
               {key(0, 0, 40, 0.6, 0, 0), key(60, 0, 40, 0.6, 0, 0), key(70, 0, 70, 1.1, 0, 255),
                key(88, 0, 120, 1, 0, 0), key(119, 0, 120, 1, 0, 0)}};
    a.bones = {rays, board, top, arrow};
    for (int i = 0; i < 3; ++i) {
        // Places the sparkles at x -60, 0 and 60, the middle one 24 px higher. They start at
        // frames 64, 70 and 76, so the last has shrunk by frame 100.
        double x = -60 + i * 60, y = 90 + (i % 2) * 24;
        int s = 64 + i * 6;
        Bone sp{"sparkle" + cstr(i),
                "revive/sparkle.png",
                {key(0, x, y, 0, 0, 0), key(s, x, y, 0, 0, 0), key(s + 10, x, y, 1.2, 45, 255),
                 key(s + 24, x, y + 10, 0.1, 90, 0), key(119, x, y + 10, 0.1, 90, 0)}};
        a.bones.push_back(sp);
    }
    return a;
}

Surface miniBoard(bool topRows) {
    // 8 x 5 places of 20 px; the bottom part has a frame around 8 x 10 places.
    const int place = 20;
    // The top rows are a bare 160 x 100 picture; the board is 184 x 224 with a 12 px margin on
    // each side.
    int W = topRows ? 8 * place : 8 * place + 24, H = topRows ? 5 * place : 10 * place + 24;
    Surface s(W, H);
    Pen cr(s);
    double ox = topRows ? 0 : 12, oy = topRows ? 0 : 12;
    if (!topRows) {
        roundedRect(cr, 0, 0, W, H, 12);
        fillVertical(cr, 0, H, hex(0x6B55C6), hex(0x2B1D6A));
        // The gradient fill keeps its path. Without this the dark field below would be filled
        // together with the whole frame.
        cairo_new_path(cr);
        roundedRect(cr, ox - 2, oy - 2, 8 * place + 4, 10 * place + 4, 6);
        setColor(cr, hex(0x120C34));
        cairo_fill(cr);
    }
    std::mt19937 rng(topRows ? 3 : 4);
    std::uniform_int_distribution<int> uw(1, 3), uc(1, 6);
    // The board fills rows 5 to 9 and leaves 0 to 4 free for the separate picture of the top rows.
    int firstRow = topRows ? 0 : 5;
    for (int r = firstRow; r < firstRow + 5; ++r) {
        int c = 0;
        while (c < 8) {
            // Blocks are 1 to 3 places wide, cut to what is left of the row: at column 7 the width
            // is 1 whatever was drawn.
            int w = std::min(uw(rng), 8 - c);
            // About one block in six is left out on the board, over its full width. The top rows
            // have no gaps, since they show a full board.
            bool gap = !topRows && uc(rng) == 1;
            if (!gap) {
                Rgb col = topRows ? hex(0x8B8A99) : jewelColour(uc(rng));
                // Each block is inset by 1 px on each side, which leaves 2 px between neighbours.
                roundedRect(cr, ox + c * place + 1, oy + r * place + 1, w * place - 2, place - 2, 4);
                fillVertical(cr, oy + r * place, oy + (r + 1) * place, lighten(col, 0.3), darken(col, 0.3));
                cairo_new_path(cr);
            }
            c += w;
        }
    }
    return s;
}

Surface upArrow() {
    Surface s(70, 80);
    Pen cr(s);
    cairo_move_to(cr, 35, 4);
    cairo_line_to(cr, 66, 38);
    cairo_line_to(cr, 48, 38);
    cairo_line_to(cr, 48, 76);
    cairo_line_to(cr, 22, 76);
    cairo_line_to(cr, 22, 38);
    cairo_line_to(cr, 4, 38);
    cairo_close_path(cr);
    fillVertical(cr, 0, 80, hex(0xEFFFF0), ui::kGreen);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 4);
    setColor(cr, darken(ui::kGreen, 0.6));
    cairo_stroke(cr);
    return s;
}

Surface raysPicture() {
    Surface s(300, 300);
    Pen cr(s);
    radialGlow(cr, 150, 150, 150, hex(0xFFE08A), 0.5);
    rays(cr, 150, 150, 150, 14, hex(0xFFF1B8), 0.55);
    return s;
}

}  // namespace

// Adds the pictures and writes the animation files that refer to them by name. Frames are only
// collected here, so this must run before the tree's writeAtlases() and before
// writeAnimationPreview(), which looks the pictures up. Each of the 7 colours gives 5 frames and 7
// animation files.
void generateAnimations(AssetTree& tree) {
    // The file name must match the atlas name that burst() and stars() put into their armatures;
    // the same holds for fuhuo.plist and revive().
    const std::string blastAtlas = "ani/jewelblast/jewelblast.plist";
    for (int c = 1; c <= 7; ++c) {
        for (int k = 0; k < 3; ++k)
            tree.addFrame(blastAtlas, "jewelblast/shard_" + cstr(c) + "_" + cstr(k) + ".png", shard(c, k));
        tree.addFrame(blastAtlas, "jewelblast/glow_" + cstr(c) + ".png", glow(c));
        tree.addFrame(blastAtlas, "jewelblast/spark_" + cstr(c) + ".png", spark(c));
        for (int v = 1; v <= 4; ++v) {
            Armature a = burst(v, c);
            tree.writeText("ani/jewelblast/" + a.name + ".ExportJson", toJson(a));
        }
        for (int v = 1; v <= 3; ++v) {
            Armature a = stars(v, c);
            tree.writeText("ani/jewelblast/" + a.name + ".ExportJson", toJson(a));
        }
    }
    const std::string reviveAtlas = "ani/revive/fuhuo.plist";
    tree.addFrame(reviveAtlas, "revive/board.png", miniBoard(false));
    tree.addFrame(reviveAtlas, "revive/rows_top.png", miniBoard(true));
    tree.addFrame(reviveAtlas, "revive/arrow.png", upArrow());
    tree.addFrame(reviveAtlas, "revive/rays.png", raysPicture());
    // A copy under its own name, so the revive help needs no picture from the jewel atlas.
    tree.addFrame(reviveAtlas, "revive/sparkle.png", spark(7));
    tree.writeText("ani/revive/fuhuo.ExportJson", toJson(revive()));
}

namespace {

// The pose of a bone at a frame, interpolated as the engine does.
Key poseAt(const Bone& b, double frame) {
    const std::vector<Key>& k = b.keys;
    // Before the first key the bone rests in its first pose, and from the last key on in its last.
    if (frame <= k.front().frame)
        return k.front();
    for (size_t i = 0; i + 1 < k.size(); ++i) {
        if (frame < k[i + 1].frame) {
            if (!k[i].tween)
                return k[i];
            // Example: the glow of burst(1, 1) at frame 14 lies between the keys at 7 and 20, so t
            // is 7/13, or 0.54; the scale is about 1.36 and the opacity about 97.
            double t = (frame - k[i].frame) / double(k[i + 1].frame - k[i].frame);
            Key r = k[i];
            r.x += (k[i + 1].x - k[i].x) * t;
            r.y += (k[i + 1].y - k[i].y) * t;
            r.scaleX += (k[i + 1].scaleX - k[i].scaleX) * t;
            r.scaleY += (k[i + 1].scaleY - k[i].scaleY) * t;
            r.rotation += (k[i + 1].rotation - k[i].rotation) * t;
            r.opacity += (k[i + 1].opacity - k[i].opacity) * t;
            return r;
        }
    }
    return k.back();
}

// Searches the atlases in order of their paths and returns the first match, or null. The pointer
// refers to a picture held by the tree, so it must not be kept across addFrame() or
// writeAtlases(), which move or reorder the frames.
const Surface* findFrame(const AssetTree& tree, const std::string& name) {
    for (const auto& [atlas, frames] : tree.atlases())
        for (const FrameArt& f : frames)
            if (f.name == name)
                return &f.image;
    return nullptr;
}

}  // namespace

// One row per sample armature, with six moments evenly spread from its first frame to its last.
// The frames must already be in the tree; a bone whose picture isn't found is left out.
void writeAnimationPreview(const AssetTree& tree, const std::string& path) {
    const std::vector<Armature> shown = {burst(1, 1), burst(2, 4), burst(3, 5), burst(4, 7),
                                         stars(1, 3), stars(3, 6), revive()};
    const int cell = 300, columns = 6;
    Surface sheet(cell * columns, cell * int(shown.size()));
    Pen cr(sheet);
    setColor(cr, hex(0x1A1240));
    cairo_paint(cr);
    for (size_t row = 0; row < shown.size(); ++row) {
        const Armature& a = shown[row];
        for (int c = 0; c < columns; ++c) {
            // A burst is shown at frames 0, 7, 14 and so on to 35. The revive help falls between
            // frames, such as 23.8, which poseAt blends.
            double frame = (a.duration - 1) * c / double(columns - 1);
            double cx = c * cell + cell / 2.0, cy = row * cell + cell / 2.0;
            for (const Bone& b : a.bones) {
                const Surface* img = findFrame(tree, b.display);
                if (!img)
                    continue;
                Key k = poseAt(b, frame);
                // A zero scale would put the context in an error state; it shows nothing anyway.
                if (std::fabs(k.scaleX) < 1e-3 || std::fabs(k.scaleY) < 1e-3 || k.opacity <= 0)
                    continue;
                cairo_save(cr);
                // Cairo's y points down and the keys' y up, hence the minus. The picture is drawn
                // half its size up and left of the origin, so it turns and scales about its own
                // centre.
                cairo_translate(cr, cx + k.x, cy - k.y);
                cairo_rotate(cr, k.rotation * kPi / 180);
                cairo_scale(cr, k.scaleX, k.scaleY);
                cairo_set_source_surface(cr, img->get(), -img->width() / 2.0, -img->height() / 2.0);
                cairo_paint_with_alpha(cr, std::clamp(k.opacity / 255.0, 0.0, 1.0));
                cairo_restore(cr);
            }
        }
    }
    sheet.writePng(path);
}

}  // namespace assetgen
