/*
 * Lays out and draws text by calling static Java methods and unpacking the int arrays they return
 * into sizes, boxes and RGBA pixels. Whole labels go through layout(), which builds the arguments,
 * makes the call and checks the answer; a failure ends in blank(). Single glyphs take a second
 * path: layoutGlyphs() places them and rasterizeGlyph() draws one, and both depend on the _glyphs
 * state, which starts unasked and stays off after a failure. A glyph can be drawn only after
 * layoutGlyphs() has asked for the methods. Font files are registered on first use, and both
 * outcomes are remembered.
 */
#include "engine/jni/JavaTextRasterizer.h"

#include <cmath>
#include <cstdlib>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace eng::jni {

namespace {

// Nine parameters in the order layoutArgs() fills them: text, font, size, five ints (box width and
// height, two alignments, line limit) and language. A change here needs the same change there,
// because arguments are converted by their C++ type, not by this string.
constexpr const char* kLayoutArgs = "(Ljava/lang/String;Ljava/lang/String;FIIIIILjava/lang/String;";
const std::string kRasterize = std::string(kLayoutArgs) + "I)[I";
const std::string kMeasure = std::string(kLayoutArgs) + ")[I";
constexpr const char* kRegisterFont = "(Ljava/lang/String;[B)Ljava/lang/String;";
const std::string kLayoutGlyphs = std::string(kLayoutArgs) + ")[I";
constexpr const char* kRasterizeGlyph = "(IIII)[I";

// The header PhoneText hands back before the pixels.
enum Header : size_t {
    kWidth,
    kHeight,
    kLines,
    kUnknown,
    kFlags,
    kSizeWidth,
    kSizeHeight,
    kLogical,
    // Each box takes four ints, so the logical box is at 7 to 10, the ink box at 11 to 14, and the
    // pixels or the glyph count start at 15.
    kInk = kLogical + 4,
    kHeaderSize = kInk + 4,
};
constexpr int32_t kCut = 1, kBrokeWord = 2;
constexpr int32_t kMaxSide = 4096;
// After the header of layoutGlyphs: the count, then per glyph face, code, x, y, subX, subY.
constexpr size_t kPerGlyph = 6;
constexpr int32_t kSubPixel = 1024;
// Before a glyph's pixels: left, top, width, height.
constexpr size_t kGlyphHeader = 4;

// Java's premultiplied ARGB words to RGBA bytes.
void toRgba(const int32_t* from, size_t count, uint8_t* to) {
    for (size_t i = 0; i < count; ++i, to += 4) {
        // Alpha moves from the top byte to the last one: 0x80402010 becomes the bytes 40 20 10 80.
        const auto argb = uint32_t(from[i]);
        to[0] = uint8_t(argb >> 16);
        to[1] = uint8_t(argb >> 8);
        to[2] = uint8_t(argb);
        to[3] = uint8_t(argb >> 24);
    }
}

int javaHAlign(text::HAlign align) {
    return align == text::HAlign::Center ? 1 : align == text::HAlign::Right ? 2 : 0;
}

int javaVAlign(text::VAlign align) {
    return align == text::VAlign::Center ? 1 : align == text::VAlign::Bottom ? 2 : 0;
}

Rect boxAt(const std::vector<int32_t>& header, size_t at) {
    return Rect(float(header[at]), float(header[at + 1]), float(header[at + 2]), float(header[at + 3]));
}

bool sane(const std::vector<int32_t>& header, bool withPixels) {
    if (header.size() < kHeaderSize)
        return false;
    const int32_t width = header[kWidth], height = header[kHeight];
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return false;
    // Both sides are within 1 to 4096 here, so the product can't overflow. A 10 by 4 image must
    // come as exactly 15 + 40 = 55 ints.
    return !withPixels || header.size() == kHeaderSize + size_t(width) * size_t(height);
}

// A glyph list of the size the count says, every glyph with a face, a place inside its pixel and
// an origin near the image (a glyph far outside it would be a wrong answer, not a cut one).
bool saneGlyphs(const std::vector<int32_t>& answer) {
    if (answer.size() < kHeaderSize + 1 || !sane(answer, false))
        return false;
    const int32_t count = answer[kHeaderSize];
    // Two glyphs make 15 + 1 + 2 * 6 = 28 ints. The negative test comes first, since the cast
    // would turn a negative count into a huge one.
    if (count < 0 || answer.size() != kHeaderSize + 1 + size_t(count) * kPerGlyph)
        return false;
    for (size_t at = kHeaderSize + 1; at < answer.size(); at += kPerGlyph) {
        const int32_t x = answer[at + 2], y = answer[at + 3], subX = answer[at + 4], subY = answer[at + 5];
        // Keeping subX and subY within 0 to 1023 also lets layoutGlyphs() narrow them to 16 bits
        // without loss.
        if (answer[at] < 0 || std::abs(x) > 2 * kMaxSide || std::abs(y) > 2 * kMaxSide || subX < 0 ||
            subX >= kSubPixel || subY < 0 || subY >= kSubPixel)
            return false;
    }
    return true;
}

text::TextExtents extentsOf(const std::vector<int32_t>& header) {
    text::TextExtents extents;
    extents.size = Size(float(header[kSizeWidth]), float(header[kSizeHeight]));
    extents.lineCount = header[kLines];
    extents.logical = boxAt(header, kLogical);
    extents.ink = boxAt(header, kInk);
    extents.cut = (header[kFlags] & kCut) != 0;
    extents.brokeWord = (header[kFlags] & kBrokeWord) != 0;
    return extents;
}

// What a failed call draws: nothing, in a box of about the text's size, so layouts still hold.
text::RasterizedText blank(const std::string& utf8, const text::TextStyle& style) {
    text::RasterizedText out;
    out.image.width = 1;
    out.image.height = 1;
    out.image.pixels.assign(4, 0);
    out.image.premultiplied = true;
    // The guess is half the font size per byte, not per character: 10 bytes at size 20 give a
    // width of 100. A box side above zero wins over the guess.
    out.size.width =
        style.box.width > 0 ? style.box.width : std::ceil(float(utf8.size()) * style.size * 0.5f);
    out.size.height = style.box.height > 0 ? style.box.height : std::ceil(style.size * 1.2f);
    out.lineCount = utf8.empty() ? 0 : 1;
    out.logical = Rect(0, 0, out.size.width, out.size.height);
    out.ink = out.logical;
    return out;
}

}  // namespace

JavaTextRasterizer::JavaTextRasterizer(std::shared_ptr<JavaBackend> backend) : _backend(std::move(backend)) {}

std::string JavaTextRasterizer::firstMissingMethod(JavaBackend& backend) {
    // The two glyph methods are not listed: glyphsReady() asks for them later, and without them
    // labels are still drawn whole.
    const std::pair<const char*, std::string> methods[] = {
        {"rasterize", kRasterize},
        {"measure", kMeasure},
        {"registerFont", kRegisterFont},
    };
    for (const auto& [name, descriptor] : methods)
        if (!backend.hasStaticMethod(kClass, name, descriptor))
            return std::string(name) + " " + descriptor;
    return "";
}

void JavaTextRasterizer::noteFailure(const std::string& what) {
    // insert() reports true only for a name not yet in the set, so a label that fails in every
    // frame logs one line per method.
    if (_logged.insert(what).second)
        log("JavaTextRasterizer: %s.%s gave no usable answer; its labels are blank", kClass, what.c_str());
}

std::string JavaTextRasterizer::registerFontFile(const std::string& assetName) {
    // Both outcomes are kept for the life of this object: a known file costs no new read or call,
    // and a failed one is neither retried nor logged again.
    if (auto known = _families.find(assetName); known != _families.end())
        return known->second;
    if (_failedFonts.count(assetName))
        return "";
    // The bytes come from the native side's asset source, so a font reads as every other asset.
    JavaBytes bytes{FileUtils::getInstance().getDataFromFile(assetName)};
    std::string family;
    if (!bytes.bytes.empty()) {
        // A missing method or a throw is said by the line below (and the call layer's).
        const auto answer = _backend->callStatic(kClass, "registerFont", kRegisterFont, {assetName, bytes});
        // No answer, an answer of another type and an empty name all leave family empty and count
        // as failure.
        if (const auto* name = answer ? std::get_if<std::string>(&*answer) : nullptr)
            family = *name;
    }
    if (family.empty()) {
        _failedFonts.insert(assetName);
        log("text::registerFontFile: cannot use font file \"%s\"; the system font \"sans\" stands in",
            assetName.c_str());
        return "";
    }
    _families[assetName] = family;
    return family;
}

// A name that is not a font file passes through unchanged. A file is registered on its first use
// here, so the first label with a new font also reads the file and crosses to Java.
std::string JavaTextRasterizer::fontFor(const text::TextStyle& style) {
    if (!text::isFontFileName(style.font))
        return style.font.empty() ? std::string("sans") : style.font;
    // Registered, the file is known to the Java side by its asset name.
    return registerFontFile(style.font).empty() ? std::string("sans") : style.font;
}

// Limits what Java is given: size at least 1, no negative box side or line limit, and box sides
// rounded to whole numbers, so 120.6 becomes 121 and 0.4 becomes 0.
JavaArgs JavaTextRasterizer::layoutArgs(const std::string& utf8, const text::TextStyle& style) {
    const std::string& language = style.language.empty() ? text::textLanguage() : style.language;
    return {utf8,
            fontFor(style),
            std::max(1.0f, style.size),
            int(std::lround(std::max(0.0f, style.box.width))),
            int(std::lround(std::max(0.0f, style.box.height))),
            javaHAlign(style.hAlign),
            javaVAlign(style.vAlign),
            std::max(0, style.maxLines),
            language};
}

// An empty result can only mean failure, because an accepted answer holds at least the 15 header
// ints. Any method name but rasterize is called with the measure descriptor.
std::vector<int32_t> JavaTextRasterizer::layout(const char* method, const std::string& utf8,
                                                const text::TextStyle& style) {
    const bool draw = std::string(method) == "rasterize";
    JavaArgs args = layoutArgs(utf8, style);
    if (draw)
        args.emplace_back(int(0xffffffff));  // white; the label tints it
    const auto answer = _backend->callStatic(kClass, method, draw ? kRasterize : kMeasure, args);
    const auto* header = answer ? std::get_if<std::vector<int32_t>>(&*answer) : nullptr;
    if (!header || !sane(*header, draw)) {
        noteFailure(method);
        return {};
    }
    return *header;
}

text::TextExtents JavaTextRasterizer::measure(const std::string& utf8, const text::TextStyle& style) {
    const std::vector<int32_t> header = layout("measure", utf8, style);
    if (header.empty()) {
        const text::RasterizedText stand = blank(utf8, style);
        text::TextExtents extents;
        extents.size = stand.size;
        extents.lineCount = stand.lineCount;
        extents.logical = stand.logical;
        extents.ink = stand.ink;
        return extents;
    }
    return extentsOf(header);
}

text::RasterizedText JavaTextRasterizer::rasterize(const std::string& utf8, const text::TextStyle& style) {
    const std::vector<int32_t> header = layout("rasterize", utf8, style);
    if (header.empty())
        return blank(utf8, style);
    const text::TextExtents extents = extentsOf(header);
    text::RasterizedText out;
    out.size = extents.size;
    out.lineCount = extents.lineCount;
    out.logical = extents.logical;
    out.ink = extents.ink;
    out.cut = extents.cut;
    out.unknownGlyphs = header[kUnknown];
    out.image.width = header[kWidth];
    out.image.height = header[kHeight];
    out.image.premultiplied = true;
    // layout() has checked that width * height words follow the header, so toRgba() fills this
    // buffer exactly: 10 by 4 is 40 words and 160 bytes.
    out.image.pixels.resize(size_t(out.image.width) * size_t(out.image.height) * 4);
    toRgba(header.data() + kHeaderSize, header.size() - kHeaderSize, out.image.pixels.data());
    return out;
}

void JavaTextRasterizer::stopGlyphs(const std::string& why) {
    // Nothing sets the state back, so one failure turns glyphs off for the life of this object.
    _glyphs = Glyphs::Off;
    log("JavaTextRasterizer: %s %s; labels are drawn whole", kClass, why.c_str());
}

bool JavaTextRasterizer::glyphsReady() {
    if (_glyphs == Glyphs::Unasked) {
        // Ready is set before the checks because stopGlyphs() overwrites it with Off; set
        // afterwards, it would undo that.
        _glyphs = Glyphs::Ready;
        if (!_backend->hasStaticMethod(kClass, "layoutGlyphs", kLayoutGlyphs))
            stopGlyphs("has no layoutGlyphs " + kLayoutGlyphs);
        else if (!_backend->hasStaticMethod(kClass, "rasterizeGlyph", kRasterizeGlyph))
            stopGlyphs(std::string("has no rasterizeGlyph ") + kRasterizeGlyph);
    }
    return _glyphs == Glyphs::Ready;
}

bool JavaTextRasterizer::layoutGlyphs(const std::string& utf8, const text::TextStyle& style,
                                      text::GlyphLayout& out) {
    // Cleared first, so a false return leaves no glyphs of an earlier text in out; its extents and
    // sides stay as they were.
    out.glyphs.clear();
    // Several lines are drawn whole anyway: no call for them.
    if (utf8.empty() || utf8.find('\n') != std::string::npos || !glyphsReady())
        return false;
    const auto answer = _backend->callStatic(kClass, "layoutGlyphs", kLayoutGlyphs, layoutArgs(utf8, style));
    const auto* glyphs = answer ? std::get_if<std::vector<int32_t>>(&*answer) : nullptr;
    // An empty array refuses this one text only. It must be tested before saneGlyphs(), which
    // would reject it and so turn glyphs off for later texts too.
    if (glyphs && glyphs->empty())
        return false;  // a text the Java side draws whole
    if (!glyphs || !saneGlyphs(*glyphs)) {
        stopGlyphs("layoutGlyphs gave no usable answer");
        return false;
    }
    const std::vector<int32_t>& laid = *glyphs;
    out.extents = extentsOf(laid);
    out.width = laid[kWidth];
    out.height = laid[kHeight];
    out.glyphs.resize(size_t(laid[kHeaderSize]));
    // Skips the header and the count, so the first glyph starts at int 16 and the second at 22.
    const int32_t* at = laid.data() + kHeaderSize + 1;
    for (text::GlyphLayout::Placed& placed : out.glyphs) {
        placed.key = text::GlyphKey{uint32_t(at[0]), uint32_t(at[1]), uint16_t(at[4]), uint16_t(at[5])};
        placed.x = at[2];
        placed.y = at[3];
        at += kPerGlyph;
    }
    return true;
}

text::GlyphImage JavaTextRasterizer::rasterizeGlyph(const text::GlyphKey& key) {
    text::GlyphImage glyph;
    glyph.failed = true;
    // A call before any layoutGlyphs() finds the state unasked and fails here as well, without a
    // log line.
    if (_glyphs != Glyphs::Ready)
        return glyph;
    const auto answer = _backend->callStatic(kClass, "rasterizeGlyph", kRasterizeGlyph,
                                             {int(key.font), int(key.glyph), int(key.subX), int(key.subY)});
    const auto* drawn = answer ? std::get_if<std::vector<int32_t>>(&*answer) : nullptr;
    // The length is tested before the sides are read, and the sides are bounded before they are
    // multiplied. A 3 by 2 glyph must be 4 + 6 = 10 ints.
    const bool sized = drawn && drawn->size() >= kGlyphHeader && (*drawn)[2] >= 0 && (*drawn)[3] >= 0 &&
                       (*drawn)[2] <= kMaxSide && (*drawn)[3] <= kMaxSide &&
                       drawn->size() == kGlyphHeader + size_t((*drawn)[2]) * size_t((*drawn)[3]);
    if (!sized) {
        stopGlyphs("rasterizeGlyph gave no usable answer");
        return glyph;
    }
    glyph.failed = false;
    const int32_t width = (*drawn)[2], height = (*drawn)[3];
    if (width == 0 || height == 0)
        return glyph;  // no ink
    glyph.left = (*drawn)[0];
    glyph.top = (*drawn)[1];
    glyph.image.width = width;
    glyph.image.height = height;
    glyph.image.premultiplied = true;
    glyph.image.pixels.resize(size_t(width) * size_t(height) * 4);
    toRgba(drawn->data() + kGlyphHeader, drawn->size() - kGlyphHeader, glyph.image.pixels.data());
    return glyph;
}

}  // namespace eng::jni
