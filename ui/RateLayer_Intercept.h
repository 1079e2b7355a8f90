#pragma once

#include <array>
#include <cstdint>

#include "ui/BasicLayer.h"

namespace eng {
class Label;
class Node;
class Sprite;
}  // namespace eng
class MySprite;

// The rating prompt: five stars; five send the player to the store review, fewer open a short
// feedback form and then a thank-you note. Building it counts a showing.
class RateLayer_Intercept
    : public BasicLayer {  // NOLINT(readability-identifier-naming): its established name
public:
    enum Step : int32_t { kStepStars = 0, kStepFeedback = 1, kStepDone = 2 };
    static constexpr int kStarCount = 5;
    static constexpr int kFeedbackCount = 5;

    static RateLayer_Intercept* create() { return eng::makeAutoreleased<RateLayer_Intercept>(); }
    // Without the mask the application is asked to end and nothing is built.
    bool init() override;
    void initData() {}
    void onStarClick(MySprite* star);
    void onRate(MySprite* button);
    void onCanceled(MySprite* button);
    void initFeedbackView();
    void onFeedbackSel(MySprite* row);
    void initFeedbackDoneView();

    virtual int32_t getSelectStarNum() const { return selectStarNum; }
    virtual void setSelectStarNum(int32_t value) { selectStarNum = value; }
    virtual int32_t getRateSteps() const { return rateSteps; }
    virtual void setRateSteps(int32_t value) { rateSteps = value; }

    MySprite* getStar(int i) const { return _stars.at(static_cast<size_t>(i)); }
    MySprite* getFeedbackRow(int i) const { return _feedbackRows.at(static_cast<size_t>(i)); }
    eng::Sprite* getCheckbox(int i) const { return _checkboxes.at(static_cast<size_t>(i)); }
    bool getFeedbackChoice(int i) const { return _choices.at(static_cast<size_t>(i)); }
    MySprite* getRateButton() const { return _rateBtn; }
    eng::Sprite* getRateButtonImage() const { return _rateBtnImage; }
    eng::Label* getDescription() const { return _description; }
    eng::Sprite* getPanel() const { return _panel; }
    RateLayer_Intercept() = default;

private:
    void buildView();
    void setRateButtonActive(bool active, const char* imagePattern);
    void replaceTitle(const char* prefix);
    void closePrompt();

    // Children, not retained.
    std::array<MySprite*, kFeedbackCount> _feedbackRows{};
    std::array<MySprite*, kStarCount> _stars{};
    std::array<eng::Sprite*, kFeedbackCount> _checkboxes{};
    int32_t selectStarNum = -1;
    int32_t rateSteps = kStepStars;
    MySprite* _rateBtn = nullptr;
    eng::Sprite* _rateBtnImage = nullptr;
    eng::Label* _description = nullptr;
    std::array<bool, kFeedbackCount> _choices{};
    eng::Sprite* _panel = nullptr;
    eng::Node* _title = nullptr;
    eng::Node* _textBg = nullptr;
    eng::Node* _feedbackBg = nullptr;
};
