/*
 * Checks that a label made from a string key changes its text and font when the language changes,
 * while a label with plain text keeps it.
 */
#include <gtest/gtest.h>

#include "engine/base/NotificationCenter.h"
#include "tests/ui/LanguageFixture.h"
#include "ui/LanguageId.h"
#include "ui/MultiLangLabelTTF.h"

namespace {

using LanguageLabelTest = LanguageFixture;

TEST_F(LanguageLabelTest, FollowsTheLanguageSwitch) {
    setDevice("zh", "cn");
    MultiLanguageManager* manager = startLanguages();
    MultiLangLabelTTF* title = MultiLangLabelTTF::create("title", 30, eng::Color3B{255, 240, 185});
    ASSERT_NE(title, nullptr);
    // The test holds its own reference, so the label's lifetime ends exactly at the release()
    // below.
    title->retain();
    EXPECT_EQ(title->getString(), "标题");
    EXPECT_EQ(title->getFontName(), "fonts/arialbd.ttf");
    EXPECT_EQ(title->getColor(), (eng::Color3B{255, 240, 185}));
    EXPECT_EQ(title->getHorizontalAlignment(), eng::TextHAlignment::LEFT);
    EXPECT_EQ(title->getVerticalAlignment(), eng::TextVAlignment::TOP);

    // Not a key: the text shows as it is, before and after a switch.
    MultiLangLabelTTF* plain = MultiLangLabelTTF::create(
        "Just text", 20, eng::Size(200, 80), eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    ASSERT_NE(plain, nullptr);
    plain->retain();
    EXPECT_EQ(plain->getDimensions(), (eng::Size{200, 80}));

    // The font is bound before the switch, because the label picks up its new font during the
    // switch.
    manager->bindLanguageFont(language::russian, "fonts/russian.ttf");
    manager->changeLanguage(language::russian);
    EXPECT_EQ(title->getString(), "Заголовок");
    EXPECT_EQ(title->getFontName(), "fonts/russian.ttf");
    EXPECT_EQ(plain->getString(), "Just text");

    // A new key takes effect at once, without a language change.
    title->updateView("base_only");
    EXPECT_EQ(title->getLocalStringKey(), "base_only");
    EXPECT_EQ(title->getString(), "from the base table");

    title->release();
    plain->release();
    // The pool may hold the last references. Emptying it destroys the labels before the final
    // switch, which would reach freed objects if they were still registered.
    eng::AutoreleasePool::getInstance().clear();
    // Gone labels no longer listen.
    manager->changeLanguage(language::english);
}

}  // namespace
