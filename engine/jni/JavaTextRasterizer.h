#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/jni/JavaBackend.h"
#include "engine/text/TextRasterizer.h"

namespace eng::jni {

// Text through the app's Java side, as phone engines do through the platform's canvas: static
// methods of org/hostapp/phone/PhoneText lay out and draw a label and hand back its size, lines,
// boxes, cut flag, unknown glyphs and premultiplied pixels in one int[]. Font files are read here
// (FileUtils, the one asset source the native side has) and handed over as bytes.
//
// Calls go to the given backend (a JniBackend), not to the services' host, so the text works
// whichever host answers the game's other calls. A missing method or a Java exception leaves one
// log line and a blank label of a rough size, never a crash. Frame thread only.
//
// A one-line label also comes as placed glyphs (PhoneText.layoutGlyphs: the layout's header and
// each glyph's face, code and pixel, in one int[]) and each glyph alone (rasterizeGlyph), so a
// changed text crosses JNI without pixels once its glyphs are kept. Those two methods are
// optional: without them, with an answer of the wrong size or a Java exception, one log line and
// the label is drawn whole.
class JavaTextRasterizer : public text::TextRasterizer {
public:
    static constexpr const char* kClass = "org/hostapp/phone/PhoneText";

    explicit JavaTextRasterizer(std::shared_ptr<JavaBackend> backend);

    // The first of the class's methods the backend lacks ("name descriptor"), or "" when it has
    // them all; asked without logging, so that the caller says it once.
    static std::string firstMissingMethod(JavaBackend& backend);

    text::RasterizedText rasterize(const std::string& utf8, const text::TextStyle& style) override;
    text::TextExtents measure(const std::string& utf8, const text::TextStyle& style) override;
    std::string registerFontFile(const std::string& assetName) override;
    bool layoutGlyphs(const std::string& utf8, const text::TextStyle& style, text::GlyphLayout& out) override;
    text::GlyphImage rasterizeGlyph(const text::GlyphKey& key) override;

private:
    // Whether the class has the glyph methods: asked at the first label, given up at a failure.
    enum class Glyphs { Unasked, Ready, Off };

    JavaArgs layoutArgs(const std::string& utf8, const text::TextStyle& style);
    bool glyphsReady();
    void stopGlyphs(const std::string& why);
    // The header and pixels of one call, or empty (logged once per method) when it failed.
    std::vector<int32_t> layout(const char* method, const std::string& utf8, const text::TextStyle& style);
    std::string fontFor(const text::TextStyle& style);
    void noteFailure(const std::string& what);

    std::shared_ptr<JavaBackend> _backend;
    std::map<std::string, std::string> _families;  // registered font files
    std::set<std::string> _failedFonts;
    std::set<std::string> _logged;
    Glyphs _glyphs = Glyphs::Unasked;
};

}  // namespace eng::jni
