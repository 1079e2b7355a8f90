// Fitting a text to its room, and the line-breaking rules Pango does not know.
#include "engine/text/TextFit.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/FileUtils.h"
#include "engine/text/LineBreakRules.h"

using namespace eng;
using namespace eng::text;

namespace {

class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = FileUtils::getInstance().getAssetRoot();
        FileUtils::getInstance().setAssetRoot("/usr/share/fonts/truetype");
    }
    void TearDown() override { FileUtils::getInstance().setAssetRoot(previousRoot); }
    std::string previousRoot;
};

TextStyle bold(float size, Size box = {}) {
    TextStyle style;
    style.font = "dejavu/DejaVuSans-Bold.ttf";
    style.size = size;
    style.box = box;
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Center;
    style.language = "en";
    return style;
}

TEST_F(TextFitTest, WrapsThenShrinksThenCutsOnlyWhenTheTextDoesNotFit) {
    struct Case {
        const char* name;
        const char* text;
        Size given;  // the label's own box (zero: none)
        Size room;
        FitHow how;
    };
    const Case cases[] = {
        {"fits as given", "Privacy", {}, Size(200, 50), FitHow::AsGiven},
        {"two lines fit the room", "Terms of use and privacy", {}, Size(220, 80), FitHow::Wrapped},
        {"one line high: smaller", "Terms of Use", {}, Size(150, 40), FitHow::Shrunk},
        {"a box of its own, one line too many",
         "Start a new game? Your progress so far will be lost for good.", Size(300, 70), Size(300, 70),
         FitHow::Shrunk},
        {"even the floor is too big",
         "Nutzungsbedingungen und Datenschutzerklaerung",
         {},
         Size(120, 30),
         FitHow::Cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextStyle given = bold(28, c.given);
        const TextFit fit = fitText(c.text, given, c.room);
        EXPECT_EQ(fit.how, c.how);
        EXPECT_GE(fit.fontSize, 28 * kFitFloorScale - 0.5f);
        EXPECT_LE(fit.extents.logical.size.width, c.room.width + 0.5f);
        EXPECT_LE(fit.extents.logical.size.height, c.room.height + 0.5f);
        EXPECT_EQ(fit.extents.cut, c.how == FitHow::Cut);
        if (c.how == FitHow::AsGiven) {
            EXPECT_EQ(fit.style.size, given.size);
            EXPECT_EQ(fit.style.box, given.box);
        }
        if (c.given.width > 0) {
            EXPECT_EQ(fit.style.box, c.given) << "a label's own box stays";
        }
        // What the fit says is what drawing it gives.
        const RasterizedText drawn = rasterize(c.text, fit.style);
        EXPECT_EQ(drawn.lineCount, fit.extents.lineCount);
        EXPECT_EQ(drawn.cut, fit.extents.cut);
    }
}

TEST_F(TextFitTest, ALongWordShrinksRatherThanBreakAcrossLines) {
    // Room for two lines, but the word alone is too wide at the given size.
    const TextFit fit = fitText("Datenschutzerklaerung", bold(28), Size(260, 60));
    EXPECT_EQ(fit.how, FitHow::Shrunk);
    EXPECT_EQ(fit.extents.lineCount, 1);
    EXPECT_FALSE(fit.extents.brokeWord);
}

TEST(LineBreakRules, JoinWhatTheLanguageKeepsTogether) {
    const std::string wj = "\u2060";
    struct Case {
        const char* language;
        std::string text, expected;
    };
    const Case cases[] = {
        // Korean breaks between words only.
        {"ko", "동의해 주세요", "동" + wj + "의" + wj + "해 주" + wj + "세" + wj + "요"},
        // Japanese: a dictionary word stays whole, small kana never start a line, and the last
        // character does not stand alone.
        {"ja", "現在の進行", "現" + wj + "在の進" + wj + "行"},
        {"ja", "ちょっと", "ち" + wj + "ょ" + wj + "っ" + wj + "と"},
        {"zh-cn", "继续游戏！", "继" + wj + "续游" + wj + "戏！"},
        // Latin, Cyrillic, Arabic and the rest: as they come.
        {"de", "Nutzungsbedingungen und Datenschutz", "Nutzungsbedingungen und Datenschutz"},
        {"ar", "سياسة الخصوصية", "سياسة الخصوصية"},
        {"ko", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withLineBreakRules(c.text, c.language), c.expected) << c.language << " " << c.text;
    }
}

}  // namespace
