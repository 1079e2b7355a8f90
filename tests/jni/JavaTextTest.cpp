// Labels laid out and drawn by the phone's Java text class (host.jar's PhoneText) through a real
// JVM, as the phone library does at init: what comes back must be a label the game can place.
#include <gtest/gtest.h>
#include <jni.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/desktop/Host.h"
#include "engine/jni/JavaTextRasterizer.h"
#include "engine/jni/JniBackend.h"
#include "engine/jni/JniRuntime.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/render/GlyphCache.h"
#include "engine/render/TextAtlas.h"
#include "tests/support/GlyphAssembly.h"
#include "tests/support/GoldenImage.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::jni::JavaTextRasterizer;
using eng::text::GlyphImage;
using eng::text::GlyphLayout;
using eng::text::HAlign;
using eng::text::RasterizedText;
using eng::text::TextStyle;
using eng::text::VAlign;

constexpr const char* kFont = "fonts/arialbd.ttf";

// One JVM for the binary, host.jar (the text class) and doubles.jar (a class that throws) on its
// class path, made before the first test.
class JvmWithHostJar : public ::testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + GAME_BINARY_DIR +
                                "/host/host.jar:" + GAME_BINARY_DIR + "/host/doubles.jar";
        // No -Xcheck:jni: the JDK's own font scaler trips it on every glyph outline.
        std::string check = "-Xss2m";
        std::vector<JavaVMOption> options(2);
        options[0].optionString = classPath.data();
        options[1].optionString = check.data();
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = jint(options.size());
        args.options = options.data();
        JavaVM* vm = nullptr;
        JNIEnv* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
        eng::jni::setJavaVM(vm);
    }
};
[[maybe_unused]] ::testing::Environment* const gJvm =
    ::testing::AddGlobalTestEnvironment(new JvmWithHostJar());

// The calls of one class go to another (a double), or one method is hidden.
class RoutedBackend : public eng::jni::JavaBackend {
public:
    std::string redirectTo;  // the class that answers instead of PhoneText
    std::string hidden;      // a method that is not there
    std::string shortened;   // a method whose int[] answers lose their last element
    std::optional<eng::jni::JavaResult> callStatic(const std::string& classPath, const std::string& name,
                                                   const std::string& descriptor,
                                                   const eng::jni::JavaArgs& args) override {
        if (name == hidden)
            return std::nullopt;
        auto answer = real.callStatic(route(classPath), name, descriptor, args);
        auto* ints = answer ? std::get_if<std::vector<int32_t>>(&*answer) : nullptr;
        if (name == shortened && ints && !ints->empty())
            ints->pop_back();
        return answer;
    }
    bool hasStaticMethod(const std::string& classPath, const std::string& name,
                         const std::string& descriptor) override {
        return name != hidden && real.hasStaticMethod(route(classPath), name, descriptor);
    }

private:
    std::string route(const std::string& classPath) const {
        return redirectTo.empty() || classPath != JavaTextRasterizer::kClass ? classPath : redirectTo;
    }
    eng::jni::JniBackend real;
};

// The pixels with alpha above a threshold, as a box (empty when none).
Rect inkOf(const eng::Image& image) {
    int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixel(x, y)[3] > 40) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return Rect();
    return Rect(float(minX), float(minY), float(maxX - minX + 1), float(maxY - minY + 1));
}

class JavaText : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::getInstance().setAssetRoot(std::string(GAME_BINARY_DIR) + "/assets");
        backend = std::make_shared<RoutedBackend>();
        rasterizer = std::make_unique<JavaTextRasterizer>(backend);
        eng::logging::setCapture([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override { eng::logging::setCapture(nullptr); }

    static TextStyle style(float width, float height, HAlign h, VAlign v = VAlign::Top, int maxLines = 0) {
        TextStyle s;
        s.font = kFont;
        s.size = 30;
        s.box = Size(width, height);
        s.hAlign = h;
        s.vAlign = v;
        s.maxLines = maxLines;
        return s;
    }
    size_t linesWith(const std::string& part) const {
        return size_t(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }

    std::shared_ptr<RoutedBackend> backend;
    std::unique_ptr<JavaTextRasterizer> rasterizer;
    std::vector<std::string> lines;
};

TEST_F(JavaText, TheTextClassHasEveryMethodTheRasterizerCalls) {
    EXPECT_EQ(JavaTextRasterizer::firstMissingMethod(*backend), "");
    EXPECT_NE(rasterizer->registerFontFile(kFont), "");
}

// Where the ink lands in a box, for each alignment and script; what the answer says of the ink
// is what the pixels show.
TEST_F(JavaText, LabelsLandWhereTheirAlignmentPutsThem) {
    struct Case {
        const char* name;
        const char* text;
        TextStyle style;
        float expectLeft, expectRight;  // where the ink's middle may lie, as fractions of the width
        int minLines;
    };
    const Case cases[] = {
        {"left", "Settings", style(400, 80, HAlign::Left, VAlign::Center), 0.0f, 0.4f, 1},
        {"centre", "Settings", style(400, 80, HAlign::Center, VAlign::Center), 0.45f, 0.55f, 1},
        {"right", "Settings", style(400, 80, HAlign::Right, VAlign::Center), 0.6f, 1.0f, 1},
        {"arabic right", "الإعدادات", style(400, 80, HAlign::Right, VAlign::Center), 0.6f, 1.0f, 1},
        {"farsi left", "تنظیمات بازی", style(400, 80, HAlign::Left, VAlign::Center), 0.0f, 0.4f, 1},
        {"wrapped", "Watch a video to clear the top rows and go on", style(220, 0, HAlign::Center), 0.4f,
         0.6f, 3},
        {"chinese wrapped", "观看视频以清除顶部的行并继续游戏", style(200, 0, HAlign::Left), 0.0f, 0.6f, 2},
        {"arabic wrapped", "شاهد فيديو لمسح الصفوف العلوية من اللوحة", style(220, 0, HAlign::Right), 0.4f,
         1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RasterizedText text = rasterizer->rasterize(c.text, c.style);
        ASSERT_EQ(text.image.width, int(c.style.box.width));
        if (c.style.box.height > 0) {
            EXPECT_EQ(text.image.height, int(c.style.box.height));
            // Centred vertically: the middle of the ink near the middle of the box.
            EXPECT_NEAR(inkOf(text.image).getMidY(), c.style.box.height / 2, c.style.box.height / 6);
        }
        EXPECT_EQ(text.size.width, c.style.box.width);
        EXPECT_GE(text.lineCount, c.minLines);
        EXPECT_EQ(text.unknownGlyphs, 0);
        EXPECT_TRUE(text.image.premultiplied);
        const Rect drawn = inkOf(text.image);
        ASSERT_GT(drawn.size.width, 0);
        // Inside the image, not cut at its edges.
        EXPECT_GT(drawn.origin.y, 0);
        EXPECT_LT(drawn.getMaxY(), float(text.image.height));
        const float middle = drawn.getMidX() / text.image.width;
        EXPECT_GE(middle, c.expectLeft);
        EXPECT_LE(middle, c.expectRight);
        // The reported ink holds the drawn pixels (a pixel of antialiasing either way).
        EXPECT_LE(text.ink.origin.x, drawn.origin.x + 1);
        EXPECT_GE(text.ink.getMaxX(), drawn.getMaxX() - 1);
        EXPECT_LE(text.ink.origin.y, drawn.origin.y + 1);
        EXPECT_GE(text.ink.getMaxY(), drawn.getMaxY() - 1);
        // measure answers the same layout without the pixels.
        const eng::text::TextExtents extents = rasterizer->measure(c.text, c.style);
        EXPECT_EQ(extents.size, text.size);
        EXPECT_EQ(extents.lineCount, text.lineCount);
        EXPECT_EQ(extents.ink, text.ink);
        EXPECT_EQ(extents.logical, text.logical);
    }
}

TEST_F(JavaText, AtMostMaxLinesTheLastCutWithAnEllipsis) {
    const std::string text = "One two three four five six seven eight nine ten eleven twelve";
    const RasterizedText free = rasterizer->rasterize(text, style(200, 0, HAlign::Left));
    const RasterizedText cut = rasterizer->rasterize(text, style(200, 0, HAlign::Left, VAlign::Top, 2));
    EXPECT_GT(free.lineCount, 2);
    EXPECT_FALSE(free.cut);
    EXPECT_EQ(cut.lineCount, 2);
    EXPECT_TRUE(cut.cut);
    EXPECT_LT(cut.size.height, free.size.height);
    EXPECT_LE(inkOf(cut.image).getMaxX(), 200.0f);
    // A text that fits is not cut.
    EXPECT_FALSE(rasterizer->rasterize("One two", style(200, 0, HAlign::Left, VAlign::Top, 2)).cut);
}

TEST_F(JavaText, AWordLongerThanTheBoxBreaksInsideAndSaysSo) {
    const eng::text::TextExtents extents =
        rasterizer->measure("Abcdefghijklmnopqrstuvwxyz", style(120, 0, HAlign::Left));
    EXPECT_GE(extents.lineCount, 2);
    EXPECT_TRUE(extents.brokeWord);
    EXPECT_FALSE(rasterizer->measure("Two words", style(120, 0, HAlign::Left)).brokeWord);
}

// Each language breaks lines where its own rules allow: Korean between words only, Japanese
// never before a small kana nor leaving one character alone, any language never at a word
// joiner. Where no allowed break fits, the word breaks and the answer says so.
TEST_F(JavaText, LinesBreakWhereTheLanguageAllows) {
    // Boxes a number of ideographs wide (and a little).
    const float em = rasterizer->measure("設", style(0, 0, HAlign::Left)).size.width;
    ASSERT_GT(em, 20.0f);
    struct Case {
        const char* name;
        const char* text;
        const char* language;
        float width;
        bool brokeWord;
    };
    const Case cases[] = {
        {"korean syllables stay together", "설정 변경하시겠습니까", "ko", 140, true},
        {"without the language they part", "설정 변경하시겠습니까", "en", 140, false},
        {"a word joiner holds", "ab⁠cd⁠ef⁠gh⁠ij⁠kl", "en", 60, true},
        {"japanese breaks between characters", "設定を変更しますか", "ja", 100, false},
        {"a small kana never starts a line", "ゲームをはじめよう", "ja", 3 * em + 2, false},
        {"the last character never stands alone", "設定を変更しますか", "ja", 8 * em + 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle s = style(c.width, 0, HAlign::Left);
        s.language = c.language;
        const eng::text::TextExtents extents = rasterizer->measure(c.text, s);
        EXPECT_GE(extents.lineCount, 2);
        EXPECT_EQ(extents.brokeWord, c.brokeWord);
        EXPECT_LE(extents.ink.getMaxX(), c.width + 1);
    }
    // Nine characters in a box of eight: the last two go down together.
    TextStyle s = style(8 * em + 2, 0, HAlign::Left);
    s.language = "ja";
    const RasterizedText two = rasterizer->rasterize("設定を変更しますか", s);
    ASSERT_EQ(two.lineCount, 2);
    s.language = "en";
    EXPECT_EQ(rasterizer->rasterize("設定を変更しますか", s).lineCount, 2);
    EXPECT_LT(inkOf(two.image).size.width,
              inkOf(rasterizer->rasterize("設定を変更しますか", s).image).size.width);
}

// Odd input still gives a valid image and a sane size.
TEST_F(JavaText, EmptyTextAndCharactersNoFontHas) {
    const RasterizedText empty = rasterizer->rasterize("", style(0, 0, HAlign::Left));
    EXPECT_GE(empty.image.width, 1);
    EXPECT_GE(empty.image.height, 1);
    EXPECT_EQ(inkOf(empty.image).size.width, 0);
    EXPECT_EQ(empty.unknownGlyphs, 0);
    // Plane 15's private use characters are in no installed font.
    const RasterizedText unknown =
        rasterizer->rasterize("A\xF3\xB0\x80\x80\xF3\xB0\x80\x81", style(0, 0, HAlign::Left));
    EXPECT_EQ(unknown.unknownGlyphs, 2);
    // Without a box: as wide and tall as the text.
    const RasterizedText natural = rasterizer->rasterize("Settings", style(0, 0, HAlign::Left));
    EXPECT_EQ(float(natural.image.width), natural.size.width);
    EXPECT_GT(natural.size.width, 60.0f);
    EXPECT_LT(natural.size.width, 200.0f);
    EXPECT_EQ(natural.lineCount, 1);
}

TEST_F(JavaText, AFontFileThatIsMissingOrNoFontFallsBackOnce) {
    EXPECT_EQ(rasterizer->registerFontFile("fonts/none.ttf"), "");
    EXPECT_EQ(rasterizer->registerFontFile("fonts/none.ttf"), "");
    EXPECT_EQ(linesWith("fonts/none.ttf"), 1u);
    EXPECT_EQ(rasterizer->registerFontFile("manifest.json"), "");
    TextStyle s = style(0, 0, HAlign::Left);
    s.font = "fonts/none.ttf";
    EXPECT_GT(inkOf(rasterizer->rasterize("Settings", s).image).size.width, 0);
}

// The Java side without a method, or throwing: one line each, blank labels of a sane size, and
// nothing left pending that would break the next call.
TEST_F(JavaText, AMissingMethodOrAJavaExceptionGivesABlankLabel) {
    struct Case {
        const char* name;
        const char* redirect;
        const char* hidden;
        bool blankImage, blankMeasure;
    };
    const Case cases[] = {
        {"missing rasterize", "", "rasterize", true, false},
        {"missing measure", "", "measure", false, true},
        {"throwing", "org/hostapp/testing/ThrowingText", "", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        backend->redirectTo = c.redirect;
        backend->hidden = c.hidden;
        JavaTextRasterizer broken(backend);
        if (*c.hidden) {
            EXPECT_EQ(JavaTextRasterizer::firstMissingMethod(*backend).rfind(c.hidden, 0), 0u);
        }
        const TextStyle s = style(300, 60, HAlign::Center);
        for (int i = 0; i < 3; ++i) {
            const RasterizedText text = broken.rasterize("Settings", s);
            EXPECT_EQ(text.image.width == 1, c.blankImage);
            EXPECT_EQ(text.size, Size(300, 60));
            const eng::text::TextExtents extents = broken.measure("Settings", s);
            EXPECT_EQ(extents.size, Size(300, 60));
            // A blank measure knows no ink: the whole box stands for it.
            EXPECT_EQ(extents.ink == Rect(0, 0, 300, 60), c.blankMeasure);
        }
        EXPECT_EQ(linesWith("JavaTextRasterizer:"), size_t(c.blankImage + c.blankMeasure))
            << ::testing::PrintToString(lines);
        backend->redirectTo.clear();
        backend->hidden.clear();
        EXPECT_GT(inkOf(JavaTextRasterizer(backend).rasterize("Settings", s).image).size.width, 0);
    }
}

// Shared atlas pages take the Java side's labels as they take Pango's: the packed pixels are the
// label's own.
TEST_F(JavaText, LabelsGoOnSharedAtlasPages) {
    eng::TextAtlas& atlas = eng::TextAtlas::getInstance();
    for (const char* words : {"Settings", "الإعدادات", "设置"}) {
        SCOPED_TRACE(words);
        const RasterizedText text = rasterizer->rasterize(words, style(0, 0, HAlign::Left));
        ASSERT_GT(text.image.width, 1);
        eng::TextAtlas::Slot slot;
        ASSERT_TRUE(atlas.store(slot, text.image));
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        atlas.imageCoordinates(slot, text.image.width, text.image.height, u0, v0, u1, v1);
        const int left = int(std::lround(u0 * eng::TextAtlas::kPageSize));
        const int top = int(std::lround(v0 * eng::TextAtlas::kPageSize));
        EXPECT_EQ(int(std::lround(u1 * eng::TextAtlas::kPageSize)) - left, text.image.width);
        const std::vector<uint8_t>& page = atlas.pagePixels(slot.page);
        size_t differing = 0;
        for (int y = 0; y < text.image.height; ++y)
            for (int x = 0; x < text.image.width; ++x)
                differing +=
                    !std::equal(text.image.pixel(x, y), text.image.pixel(x, y) + 4,
                                &page[(size_t(top + y) * eng::TextAtlas::kPageSize + size_t(left + x)) * 4]);
        EXPECT_EQ(differing, 0u);
        atlas.release(slot);
    }
}

// The glyphs composited as a label drawn from them shows them.
eng::Image assemble(JavaTextRasterizer& rasterizer, const GlyphLayout& laid) {
    return gametest::assembleGlyphs(laid, [&](const eng::text::GlyphKey& key) {
        eng::text::GlyphImage glyph = rasterizer.rasterizeGlyph(key);
        EXPECT_FALSE(glyph.failed);
        return glyph;
    });
}

// A one-line label put together from glyphs drawn alone is the label drawn whole: the same
// layout, the same pixels, at fractional advances and positions, in a box, right-to-left and
// with a run in a fallback font.
TEST_F(JavaText, AOneLineLabelFromGlyphsIsTheLabelDrawnWhole) {
    struct Case {
        const char* text;
        const char* font;
        float size;
        Size box;
        HAlign align;
    };
    const Case cases[] = {
        {"Score 001234", kFont, 30, {}, HAlign::Left},
        {"Line 07 score 000959", "sans", 33.5f, {}, HAlign::Left},  // fractional advances
        {"Play again", kFont, 26, Size(301, 61), HAlign::Center},   // a fractional start
        {"Ünïcödé", "sans", 24, Size(280, 0), HAlign::Right},
        {"\u062f\u0627\u0648\u062f", kFont, 30, Size(400, 80),
         HAlign::Right},  // Arabic letters that do not join
        {"Score \u05e9\u05dc\u05d5\u05dd 12", "sans", 24, {}, HAlign::Left},  // a right-to-left run inside
        {"Best 12 最高分", kFont, 30, {}, HAlign::Left},                      // a fallback run, emboldened
        {"j j j", "sans", 40, {}, HAlign::Left},                              // ink left of the line's start
        {"Wg 0", "sans", 100, {}, HAlign::Left},                              // the largest drawn alone
        {"1\t2  3\u00ad4  5\u20606", "sans", 24, {}, HAlign::Left},           // invisible ones
        {"e\u0301cole\u0308 x\u0323", "sans", 24, {}, HAlign::Left},          // combining marks
        // Digits inside a right-to-left run.
        {"\u05e9\u05dc\u05d5\u05dd 123 abc", "sans", 24, {}, HAlign::Left},
        {"\u062f\u0627\u0631   ", "sans", 24, Size(200, 0), HAlign::Right},  // trailing spaces
        {"  spaced  ", "sans", 24, Size(200, 0), HAlign::Center},
        {"fi To", "sans", 17.3f, {}, HAlign::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle s = style(c.box.width, c.box.height, c.align, VAlign::Center);
        s.font = c.font;
        s.size = c.size;
        GlyphLayout laid;
        ASSERT_TRUE(rasterizer->layoutGlyphs(c.text, s, laid));
        ASSERT_FALSE(laid.glyphs.empty());
        const RasterizedText whole = rasterizer->rasterize(c.text, s);
        ASSERT_EQ(laid.width, whole.image.width);
        ASSERT_EQ(laid.height, whole.image.height);
        EXPECT_EQ(laid.extents.size, whole.size);
        EXPECT_EQ(laid.extents.logical, whole.logical);
        EXPECT_EQ(laid.extents.ink, whole.ink);
        EXPECT_EQ(laid.extents.lineCount, 1);
        const eng::Image assembled = assemble(*rasterizer, laid);
        size_t differing = 0;
        int largest = 0;
        for (size_t i = 0; i < assembled.pixels.size(); ++i) {
            const int d = std::abs(int(assembled.pixels[i]) - int(whole.image.pixels[i]));
            differing += d ? 1 : 0;
            largest = std::max(largest, d);
        }
        EXPECT_EQ(differing, 0u) << "largest difference " << largest;
        EXPECT_GT(inkOf(assembled).size.width, 0);
    }
}

// A score counting up lays out every frame but draws only glyphs no label has drawn before: once
// its digits have all been shown, nothing.
TEST_F(JavaText, ACountingScoreDrawsOnlyGlyphsNotDrawnBefore) {
    auto installed = std::make_shared<JavaTextRasterizer>(backend);
    eng::text::setTextRasterizer(installed);
    eng::GlyphCache& cache = eng::GlyphCache::getInstance();
    TextStyle s = style(0, 0, HAlign::Left);
    s.size = 31.3f;
    GlyphLayout laid;
    size_t afterTen = 0;
    std::vector<int> xs;
    for (int score = 0; score <= 1200; score += 7) {
        const std::string text = "Score " + std::to_string(1000000 + score).substr(1);
        ASSERT_TRUE(installed->layoutGlyphs(text, s, laid)) << text;
        for (const GlyphLayout::Placed& placed : laid.glyphs)
            ASSERT_NE(cache.find(placed.key), nullptr);
        if (score == 70)  // by then every digit has been shown
            afterTen = cache.rasterized();
        if (xs.empty())
            for (const GlyphLayout::Placed& placed : laid.glyphs)
                xs.push_back(placed.x);
        // The digits keep their places as they change.
        ASSERT_EQ(laid.glyphs.size(), xs.size());
        for (size_t g = 0; g < xs.size(); ++g)
            EXPECT_EQ(laid.glyphs[g].x, xs[g]) << text;
    }
    EXPECT_GT(afterTen, 0u);
    EXPECT_EQ(cache.rasterized(), afterTen);
    eng::text::setTextRasterizer(nullptr);
}

TEST_F(JavaText, TextsThatNeedTheWholePictureAreNotGivenAsGlyphs) {
    struct Case {
        const char* name;
        const char* text;
        TextStyle style;
    };
    TextStyle large = style(0, 0, HAlign::Left);
    large.size = 101;
    const Case cases[] = {
        {"empty", "", style(0, 0, HAlign::Left)},
        {"two lines", "two\nlines", style(0, 0, HAlign::Left)},
        {"wrapped", "a sentence long enough to wrap in its box", style(120, 0, HAlign::Left)},
        {"cut", "far too long for one line", style(80, 0, HAlign::Left, VAlign::Top, 1)},
        {"no font has it", "A\xF3\xB0\x80\x80", style(0, 0, HAlign::Left)},
        {"glyphs drawn as outlines", "Score 12", large},
        // Letters that share pixels: put one over the other between pixels, not the line's pixels.
        {"joined letters", "\u0627\u0644\u0625\u0639\u062f\u0627\u062f\u0627\u062a",
         style(400, 80, HAlign::Right)},
        {"joined letters in a Latin line", "Score \u0627\u0644\u0639\u0628 12", style(0, 0, HAlign::Left)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlyphLayout laid;
        laid.glyphs.resize(3);
        EXPECT_FALSE(rasterizer->layoutGlyphs(c.text, c.style, laid));
        EXPECT_TRUE(laid.glyphs.empty());
    }
    // Declining is no failure: no line, and the next one-line label comes as glyphs.
    EXPECT_EQ(linesWith("JavaTextRasterizer:"), 0u) << ::testing::PrintToString(lines);
    GlyphLayout laid;
    EXPECT_TRUE(rasterizer->layoutGlyphs("Score 12", style(0, 0, HAlign::Left), laid));
}

// The glyph methods missing, throwing or answering arrays of the wrong size: one line, and the
// labels are drawn whole from then on (a glyph that failed is not kept as a glyph without ink).
TEST_F(JavaText, ABrokenGlyphMethodLeavesTheLabelsDrawnWhole) {
    struct Case {
        const char* name;
        const char* redirect;
        const char* hidden;
        const char* shortened;
        bool laysOut;  // the layout still comes as glyphs the first time
    };
    const Case cases[] = {
        {"no layoutGlyphs", "", "layoutGlyphs", "", false},
        {"no rasterizeGlyph", "", "rasterizeGlyph", "", false},
        {"layoutGlyphs throws", "org/hostapp/testing/ThrowingText", "", "", false},
        {"layoutGlyphs answers short", "", "", "layoutGlyphs", false},
        {"rasterizeGlyph answers short", "", "", "rasterizeGlyph", true},
    };
    const TextStyle s = style(0, 0, HAlign::Left);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        backend->redirectTo = c.redirect;
        backend->hidden = c.hidden;
        backend->shortened = c.shortened;
        auto broken = std::make_shared<JavaTextRasterizer>(backend);
        GlyphLayout laid;
        EXPECT_EQ(broken->layoutGlyphs("Score 12", s, laid), c.laysOut);
        if (c.laysOut) {
            ASSERT_FALSE(laid.glyphs.empty());
            // Through the cache, as a label asks: no entry, so the label is drawn whole.
            eng::text::setTextRasterizer(broken);
            const size_t kept = eng::GlyphCache::getInstance().size();
            eng::text::GlyphKey unseen = laid.glyphs[0].key;
            unseen.glyph += 100000;  // a key no earlier test has kept
            EXPECT_EQ(eng::GlyphCache::getInstance().find(unseen), nullptr);
            EXPECT_EQ(eng::GlyphCache::getInstance().size(), kept);
            eng::text::setTextRasterizer(nullptr);
        }
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(broken->layoutGlyphs("Score 13", s, laid));
            EXPECT_TRUE(broken->rasterizeGlyph(eng::text::GlyphKey{0, 1, 0, 0}).failed);
        }
        EXPECT_EQ(linesWith("JavaTextRasterizer:"), 1u) << ::testing::PrintToString(lines);
        EXPECT_EQ(linesWith("labels are drawn whole"), 1u);
        backend->redirectTo.clear();
        backend->hidden.clear();
        backend->shortened.clear();
        // Drawn whole, the label is all there.
        EXPECT_GT(inkOf(broken->rasterize("Score 13", s).image).size.width, 0);
    }
}

// A plain line (printable ASCII, no box width) is put together from its characters laid out
// before; the answer must be the line laid out whole and shaped, int for int: the header and
// every glyph's face, code and pixel. Lines of every printable character, at sizes whose advances
// are fractional, several hundred pixels wide, in boxes of a height and every alignment.
TEST_F(JavaText, APlainLinePutTogetherFromItsCharactersIsTheLineLaidOutWhole) {
    const std::string descriptor = "(Ljava/lang/String;Ljava/lang/String;FIIIIILjava/lang/String;)[I";
    std::vector<std::string> texts = {"Score 001234",
                                      "  two  spaces ",
                                      "AVAWAY To 1/2 x2 = 10%",
                                      "jjj",
                                      "trailing   ",
                                      "Best: 98,765!",
                                      "~!@#$%^&*()_+{}|:\"<>?`-=[]\\;',./"};
    uint32_t seed = 12345;
    for (int t = 0; t < 60; ++t) {
        std::string text;
        const int length = 1 + int((seed = seed * 1103515245u + 12345u) >> 16) % 48;
        for (int i = 0; i < length; ++i)
            text += char(' ' + ((seed = seed * 1103515245u + 12345u) >> 16) % 95);
        texts.push_back(text);
    }
    struct Style {
        const char* font;
        float size;
        int boxWidth, boxHeight;
        HAlign h;
        VAlign v;
    };
    const Style styles[] = {
        {kFont, 30, 0, 0, HAlign::Left, VAlign::Top},
        {"sans", 17.3f, 0, 0, HAlign::Center, VAlign::Top},
        {"DejaVu Sans", 33.5f, 0, 61, HAlign::Right, VAlign::Center},
        {"sans", 61.7f, 0, 90, HAlign::Center, VAlign::Bottom},
        {kFont, 100, 0, 0, HAlign::Left, VAlign::Top},
        // In a box width: what fits well inside is put together, what does not is laid out.
        {kFont, 26, 420, 60, HAlign::Center, VAlign::Center},
        {"sans", 19.5f, 333, 0, HAlign::Right, VAlign::Top},
    };
    size_t compared = 0, boxed = 0, declined = 0;
    for (const Style& st : styles) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(text + " in " + st.font + " at " + std::to_string(st.size));
            const eng::jni::JavaArgs args = {
                text, std::string(st.font), st.size, st.boxWidth, st.boxHeight, int(st.h), int(st.v),
                0,    std::string("en")};
            // The rasterizer registers the font file first, as a label does.
            rasterizer->registerFontFile(kFont);
            const auto plain =
                backend->callStatic(JavaTextRasterizer::kClass, "layoutPlainGlyphs", descriptor, args);
            const auto whole =
                backend->callStatic(JavaTextRasterizer::kClass, "layoutGlyphsInRuns", descriptor, args);
            ASSERT_TRUE(plain && whole);
            const auto& pieces = std::get<std::vector<int32_t>>(*plain);
            const auto& laid = std::get<std::vector<int32_t>>(*whole);
            if (text.find_first_not_of(' ') == std::string::npos) {
                EXPECT_TRUE(pieces.empty());  // nothing to ink: laid out whole
                continue;
            }
            if (pieces.empty()) {
                if (laid.empty()) {
                    ++declined;  // glyphs that share pixels: drawn whole however laid out
                    continue;
                }
                // Laid out in runs only: too near its box's width to be put together.
                TextStyle natural;
                natural.font = st.font;
                natural.size = st.size;
                EXPECT_GT(st.boxWidth, 0);
                EXPECT_GT(rasterizer->measure(text, natural).size.width, float(st.boxWidth) - 2);
                continue;
            }
            ASSERT_EQ(pieces, laid);
            ++compared;
            boxed += st.boxWidth > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(compared, 200u);
    EXPECT_GT(boxed, 25u);
}

// The Java side drawing whole texts only, as before it gave glyphs.
class JavaWholeTextsOnly : public JavaTextRasterizer {
public:
    using JavaTextRasterizer::JavaTextRasterizer;
    bool layoutGlyphs(const std::string&, const TextStyle&, GlyphLayout&) override { return false; }
};

// On screen, through the engine's labels and text pages: a label whose text changed (drawn from
// the Java side's glyphs) shows the pixels of the same label drawn whole through the Java side,
// at whole and fractional positions, tinted; where glyphs lie in pixels side by side, within a
// few levels.
TEST_F(JavaText, ALabelFromGlyphsShowsThePixelsOfTheLabelDrawnWhole) {
    struct Case {
        const char* text;
        const char* font;
        float size;
    };
    const Case cases[] = {
        {"Score 001234", kFont, 28},  // a plain line
        {"Score 000959", kFont, 31.3f},
        {"Level 12 Best 98,765", "sans", 24},
        {"Score \u05e9\u05dc\u05d5\u05dd 12", "sans", 24},  // a right-to-left run inside
        {"Best 12 \u6700\u9ad8\u5206", kFont, 26},          // a fallback run
        {"rn wv 11 ll", kFont, 30},
    };
    auto picture = [](const Case& c, float x) {
        eng::Node* root = eng::Node::create();
        eng::Label* label = eng::Label::createWithFont("", c.font, c.size);
        label->setString(c.text);  // drawn from glyphs when the rasterizer gives them
        label->setPosition(x, 30);
        label->setTextColor(eng::Color4B(255, 200, 80, 255));
        root->addChild(label);
        return gametest::renderToImage(*root, 320, 60, eng::Color4B(30, 40, 90, 255));
    };
    const auto glyphs = std::make_shared<JavaTextRasterizer>(backend);
    const auto whole = std::make_shared<JavaWholeTextsOnly>(backend);
    for (const Case& c : cases) {
        for (float x : {160.f, 160.5f, 160.25f}) {
            SCOPED_TRACE(std::string(c.text) + " at x " + std::to_string(x));
            eng::text::setTextRasterizer(glyphs);
            const eng::Image fromGlyphs = picture(c, x);
            TextStyle s;
            s.font = c.font;
            s.size = c.size;
            GlyphLayout laid;
            EXPECT_TRUE(glyphs->layoutGlyphs(c.text, s, laid));  // the label was drawn from glyphs
            eng::text::setTextRasterizer(whole);
            const eng::Image drawnWhole = picture(c, x);
            eng::text::setTextRasterizer(nullptr);
            size_t differing = 0;
            int largest = 0;
            for (size_t i = 0; i < drawnWhole.pixels.size(); ++i) {
                differing += drawnWhole.pixels[i] != fromGlyphs.pixels[i] ? 1 : 0;
                largest = std::max(largest, std::abs(int(drawnWhole.pixels[i]) - int(fromGlyphs.pixels[i])));
            }
            // Glyphs in pixels side by side, spread by a position between pixels and put one over
            // the other, may differ from the line by a level or three in a few channels.
            EXPECT_LE(differing, 12u);
            EXPECT_LE(largest, 3);
            // Something was drawn: the text's colour is on screen (the background's red is 30).
            size_t lit = 0;
            for (size_t i = 0; i < fromGlyphs.pixels.size(); i += 4)
                lit += fromGlyphs.pixels[i] > 150 ? 1 : 0;
            EXPECT_GT(lit, 50u);
        }
    }
    eng::AutoreleasePool::getInstance().clear();
}

}  // namespace
