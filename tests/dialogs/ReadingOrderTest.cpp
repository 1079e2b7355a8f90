// In Arabic and Farsi what leads a text (an icon, a check box) stands at the reading start, the
// right; elsewhere on the left.
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "ui/LanguageId.h"
#include "ui/MySprite.h"
#include "ui/RateLayer_Intercept.h"
#include "ui/SettingDialog.h"

namespace {

class ReadingOrderTest : public DialogFixture {
protected:
    // Takes the middle of the node's own box into world space, so nodes under different parents or
    // with different anchor points can be compared by x.
    static float worldX(const eng::Node* node) {
        return node
            ->convertToWorldSpace(
                eng::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2))
            .x;
    }
    // Each text link's label and its icon (the link's last child).
    static std::vector<std::pair<const eng::Node*, const eng::Node*>> links(const eng::Node* dialog) {
        std::vector<std::pair<const eng::Node*, const eng::Node*>> found;
        for (const eng::Node* child : dialog->getChildren()) {
            const auto& parts = child->getChildren();
            // A link is known by its shape: a MySprite with exactly three children, the first of
            // them a Label. Another child of that shape would raise the count the test asserts.
            if (dynamic_cast<const MySprite*>(child) && parts.size() == 3 &&
                dynamic_cast<const eng::Label*>(parts.at(0))) {
                found.emplace_back(parts.at(0), parts.at(2));
            }
        }
        return found;
    }
};

TEST_F(ReadingOrderTest, IconsAndCheckBoxesLeadTheTextOnTheReadingSide) {
    for (LanguageId id : {language::english, language::arabic, language::farsi, language::german}) {
        SCOPED_TRACE(language::fileStem(id));
        // Comes before both dialogs are created, so that each is laid out for this language from
        // the start.
        MultiLanguageManager::getInstance()->changeLanguage(id);
        const bool rtl = language::isRightToLeft(id);

        SettingDialog* settings = openCentred(SettingDialog::create());
        const auto found = links(settings);
        // With no links found the loop below would check nothing and still pass.
        ASSERT_EQ(found.size(), 2u);
        for (const auto& [label, icon] : found) {
            // One line serves both directions: the icon must be further right exactly when the
            // language reads from the right.
            EXPECT_EQ(worldX(icon) > worldX(label), rtl);
        }
        settings->removeFromParent();

        RateLayer_Intercept* prompt = RateLayer_Intercept::create();
        scene()->addChild(prompt, 101);
        step(20);
        // The feedback rows are read only after star 1 and then the rate button have been tapped.
        tapNode(prompt->getStar(1));
        tapNode(prompt->getRateButton());
        for (int i = 0; i < RateLayer_Intercept::kFeedbackCount; ++i) {
            const eng::Node* row = prompt->getFeedbackRow(i);
            const eng::Label* reason = nullptr;
            for (const eng::Node* part : row->getChildren()) {
                // Keeps the first label of the row; a later one does not replace it.
                reason = reason ? reason : dynamic_cast<const eng::Label*>(part);
            }
            ASSERT_NE(reason, nullptr);
            EXPECT_EQ(worldX(prompt->getCheckbox(i)) > worldX(reason), rtl) << "row " << i;
        }
        prompt->removeFromParent();
        step();
    }
}

}  // namespace
