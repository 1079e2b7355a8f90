/*
 * Runs the rating prompt as a small state machine on a single panel. The stars set selectStarNum,
 * and the bottom button calls onRate(), which acts by rateSteps: five stars go to the platform's
 * rating call and close, fewer bring up the feedback form, a ticked reason leads to the closing
 * note, and one more press closes. The same button serves all the steps, so its frame, label image
 * and enabled state have to follow the step and the player's choices.
 */
#include "ui/RateLayer_Intercept.h"

#include <cstdio>
#include <string>

#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "flow/GameData.h"
#include "platform/CPlatformDelegate.h"
#include "ui/CStrinCfg.h"
#include "ui/DialogKit.h"
#include "ui/DialogPieces.h"
#include "ui/LanguageSprite.h"
#include "ui/MultiLangLabelTTF.h"
#include "ui/MultiLanguageManager.h"
#include "ui/RateDataMgr.h"
#include "ui/ZekSprites.h"

namespace {

constexpr eng::Color3B kTextColor{255, 240, 185};
constexpr const char* kTextBg = "rate_intercept/rate_txt_bg.png";
constexpr const char* kGreyButton = "dialog/btn_bottom_grey.png";
constexpr const char* kRedButton = "dialog/btn_red.png";
// The "%s" in these patterns is a slot for withStem(), not for printf.
constexpr const char* kRateImage = "rate_intercept/label_btn_rate_%s.png";
constexpr const char* kDisabledRateImage = "rate_intercept/label_btn_disable_rate_%s.png";
constexpr const char* kCloseImage = "rate_intercept/label_btn_close_%s.png";

// The stars' arc over the panel, from its centre.
constexpr float kStarX[] = {-200, -104, 0, 104, 200};
// Both arrays are indexed by star up to kStarCount - 1, so a sixth star would need an entry in
// each.
constexpr float kStarY[] = {445, 470, 480, 470, 445};
constexpr float kTextBgY = 300;
constexpr float kFeedbackBgY = 310;
constexpr float kRateButtonY = 80;
constexpr float kDescriptionSize = 26;
// Kept free between a feedback reason and the end of its row.
constexpr float kRowEndMargin = 12;

// Star 2 when lit gives "rate_intercept/star_2_1.png". snprintf cuts a name that would not fit
// instead of running past the buffer.
std::string starFrame(int star, int lit) {
    char name[64];
    std::snprintf(name, sizeof name, "rate_intercept/star_%d_%d.png", star, lit);
    return name;
}

// One of our own patterns with the current language's file stem in place of "%s".
std::string withStem(const char* pattern) {
    std::string name = pattern;
    const size_t at = name.find("%s");
    // A pattern without the slot comes back unchanged.
    if (at != std::string::npos) {
        name.replace(at, 2, MultiLanguageManager::getInstance()->getCurLanguageString());
    }
    return name;
}

// A size without width asks for the picture at its own size; otherwise a nine-slice is stretched
// to the size given. If that cannot be created the plain picture is returned, whose size may
// differ from the one asked for, so callers read getContentSize() back before placing anything on
// it.
eng::Node* createTextBg(const eng::Size& size) {
    if (size.width > 0) {
        if (eng::Scale9Sprite* bg = eng::Scale9Sprite::createWithSpriteFrameName(kTextBg)) {
            bg->setPreferredSize(size);
            return bg;
        }
    }
    return zek_CreateSprite(kTextBg);
}

void sendEvent(const std::string& name) {
    CPlatformDelegate::getInstance()->doEventByName(name);
}

}  // namespace

bool RateLayer_Intercept::init() {
    if (!BasicLayer::init()) {
        return false;
    }
    buildView();
    RateDataMgr::getInstance()->show();
    zek_SwallowAllTouches(this);
    return true;
}

// Builds the star step alone; the feedback form and the closing note are made when onRate()
// reaches them.
void RateLayer_Intercept::buildView() {
    zek_AddDialogDim(this, 200);

    _panel = zek_CreateSprite("img/bg_dialog.png");
    _panel->setPosition(_winSize.width * 0.5f, _winSize.height * 0.54f);
    addChild(_panel, 1);
    zek_RunPopIn(_panel);
    const eng::Size panel = _panel->getContentSize();
    const float cx = panel.width / 2;

    if (MySprite* close = zek_CreateMySprite(
            "dialog/close.png", [this](MySprite* b) { onCanceled(b); }, kClickEffectScale)) {
        close->setPosition(panel.width, panel.height);
        close->setTouchAreaSizeScale(2.0f);
        _panel->addChild(close, 2);
    }

    for (int i = 0; i < kStarCount; ++i) {
        MySprite* star = zek_CreateMySprite(
            starFrame(i, 0), [this](MySprite* b) { onStarClick(b); }, kClickEffectScaleScreen);
        if (!star) {
            continue;
        }
        // The tag tells onStarClick() which star was pressed: 0 is the leftmost, 4 the rightmost.
        star->setTag(i);
        star->setPosition(cx + kStarX[i], kStarY[i]);
        _panel->addChild(star);
        _stars[static_cast<size_t>(i)] = star;
    }

    replaceTitle("rate_intercept/label_rate_title_");

    _textBg = createTextBg(eng::Size::ZERO);
    _textBg->setPosition(cx, kTextBgY);
    _panel->addChild(_textBg);
    const eng::Size bgSize = _textBg->getContentSize();
    // The text box is the background less 40 across and 30 down. The floor of 1 keeps it from
    // reaching zero or going negative on a very small background.
    _description = zek_CreateLanguageText(
        getLocalString("rate_desc_init"), kDescriptionSize,
        eng::Size(std::max(bgSize.width - 40, 1.0f), std::max(bgSize.height - 30, 1.0f)));
    if (_description) {
        zek_FitToOwnBox(_description, kDescriptionSize);
        _description->setTextColor(eng::Color4B(kTextColor.r, kTextColor.g, kTextColor.b, 255));
        _description->setPosition(bgSize.width / 2, bgSize.height / 2);
        _textBg->addChild(_description);
    }

    _rateBtn = zek_CreateMySprite(
        kGreyButton, [this](MySprite* b) { onRate(b); }, kClickEffectScaleScreen);
    if (_rateBtn) {
        _rateBtn->setPosition(cx, kRateButtonY);
        // Kept in a field because each later step swaps this picture while the button itself
        // stays.
        _rateBtnImage = createLanguageSprite("rate_intercept/label_btn_disable_rate_");
        _rateBtnImage->setPosition(_rateBtn->getContentSize().width / 2,
                                   _rateBtn->getContentSize().height / 2);
        _rateBtn->addChild(_rateBtnImage);
        // No star is chosen yet; the first onStarClick() turns the button on.
        _rateBtn->setEnabled(false);
        _panel->addChild(_rateBtn);
    }
}

// Takes the old title off before adding the new one, so two never overlap. On the first call, from
// buildView(), there is none to remove.
void RateLayer_Intercept::replaceTitle(const char* prefix) {
    if (_title) {
        _title->removeFromParent();
    }
    eng::Sprite* title = createLanguageSprite(prefix);
    title->setPosition(_panel->getContentSize().width / 2, _panel->getContentSize().height - 80);
    _panel->addChild(title);
    _title = title;
}

// Changes the background, the label picture and the response to touches in one place, so that they
// are switched together. imagePattern is one of the "%s" patterns above, not a finished frame
// name.
void RateLayer_Intercept::setRateButtonActive(bool active, const char* imagePattern) {
    if (!_rateBtn) {
        return;
    }
    zek_ShowFrameIfCached(_rateBtn, active ? kRedButton : kGreyButton);
    zek_ShowFrameIfCached(_rateBtnImage, withStem(imagePattern));
    _rateBtn->setEnabled(active);
}

void RateLayer_Intercept::onStarClick(MySprite* star) {
    if (!star) {
        return;
    }
    const int n = star->getTag();
    if (n == selectStarNum) {
        return;
    }
    // Goes over all the stars, not just the pressed one, so a lower choice also puts out those
    // above it: n = 2 lights 0, 1 and 2 and clears 3 and 4.
    for (int i = 0; i < kStarCount; ++i) {
        zek_ShowFrameIfCached(_stars[static_cast<size_t>(i)], starFrame(i, i <= n ? 1 : 0));
    }
    if (_description) {
        // n counts from 0, so n > 3 means the fifth star; four stars or fewer bring the first text
        // back.
        _description->setString(getLocalString(n > 3 ? "rate_desc_fivestars" : "rate_desc_init"));
        // The two texts can differ in length, so the fit is worked out again from the full font
        // size.
        zek_FitToOwnBox(_description, kDescriptionSize);
    }
    // selectStarNum still holds the previous choice here, and -1 means there was none. The button
    // needs turning on just that once, so the assignment must stay below this test.
    if (selectStarNum < 0) {
        setRateButtonActive(true, kRateImage);
    }
    selectStarNum = n;
}

// The one handler behind the bottom button. rateSteps moves on before the next view is built, and
// a press that lacks a choice returns with nothing changed.
void RateLayer_Intercept::onRate(MySprite*) {
    switch (rateSteps) {
        case kStepStars: {
            if (selectStarNum < 0) {
                return;
            }
            // From index to count: tag 3 is four stars and sends "rate_4".
            const int stars = selectStarNum + 1;
            sendEvent("rate_" + std::to_string(stars));
            // Any number of stars counts as rated, not just five, so shouldShow() answers false
            // from here on even if the player leaves the feedback form unfinished.
            RateDataMgr::getInstance()->rate();
            if (stars < kStarCount) {
                rateSteps = kStepFeedback;
                initFeedbackView();
                return;
            }
            sendEvent("rate_click");
            GameData* data = GameData::getInstance();
            // The first rating only clears its flag; later ones are added to the review count
            // instead.
            if (data->getIsFirstRate()) {
                data->setIsFirstRate(false);
                CPlatformDelegate::getInstance()->doRate(false);
            } else {
                CPlatformDelegate::getInstance()->doRate(false);
                data->setInAppReviewTimes(data->getInAppReviewTimes() + 1);
            }
            closePrompt();
            return;
        }
        case kStepFeedback:
            // One ticked reason is enough to go on. With none the form stays as it is.
            for (bool chosen : _choices) {
                if (chosen) {
                    rateSteps = kStepDone;
                    initFeedbackDoneView();
                    return;
                }
            }
            return;
        // Covers kStepDone and any other value given through setRateSteps().
        default:
            closePrompt();
            return;
    }
}

void RateLayer_Intercept::onCanceled(MySprite*) {
    // The corner button stays up through all the steps, so this event can follow a "rate_3" from
    // the same prompt.
    sendEvent("rate_ignore");
    closePrompt();
}

void RateLayer_Intercept::closePrompt() {
    removeFromParent();
}

void RateLayer_Intercept::initFeedbackView() {
    for (MySprite* star : _stars) {
        if (star) {
            // Hidden, not removed: _stars holds no references, so removing the stars could leave
            // its pointers dangling.
            star->setVisible(false);
        }
    }
    if (_textBg) {
        _textBg->setVisible(false);
    }
    replaceTitle("rate_intercept/label_review_title_");
    const float cx = _panel->getContentSize().width / 2;
    _feedbackBg = createTextBg(eng::Size(480, 300));
    _feedbackBg->setPosition(cx, kFeedbackBgY + 40);
    _panel->addChild(_feedbackBg);
    const eng::Size bg = _feedbackBg->getContentSize();
    const eng::Size rowSize(bg.width - 20, 54);
    for (int i = 0; i < kFeedbackCount; ++i) {
        MySprite* row = MySprite::createEmpty(
            rowSize, [this](MySprite* b) { onFeedbackSel(b); }, kClickEffectNone);
        if (!row) {
            continue;
        }
        row->setTag(i);
        // Rows are 54 high and 58 apart, which leaves a gap of 4. On a background 300 high they
        // sit at 266, 208, 150, 92 and 34.
        row->setPosition(bg.width / 2, bg.height - 34 - 58.0f * static_cast<float>(i));
        // The check box leads its reason: on the left, on the right in a right-to-left language.
        const bool rtl = zek_IsRightToLeft();
        eng::Sprite* box = zek_CreateSprite("rate_intercept/checkbox_no.png");
        box->setPosition(rtl ? rowSize.width - 30 : 30, rowSize.height / 2);
        row->addChild(box);
        MultiLangLabelTTF* label =
            MultiLangLabelTTF::create("rate_feedback_item_" + std::to_string(i), 26, kTextColor);
        if (label) {
            // The anchor is the text's edge next to the check box, so the reason grows away from
            // it. In a row 460 wide it starts at 62, or ends at 398 in a right-to-left language.
            label->setAnchorPoint(eng::Vec2(rtl ? 1.0f : 0.0f, 0.5f));
            label->setPosition(rtl ? rowSize.width - 62 : 62, rowSize.height / 2);
            if (rtl) {
                label->setHorizontalAlignment(eng::TextHAlignment::RIGHT);
            }
            // What is left of the row after the check box and the end margin: 460 - 62 - 12 = 386.
            label->setFitRoom(eng::Size(rowSize.width - 62 - kRowEndMargin, rowSize.height));
            row->addChild(label);
        }
        _feedbackBg->addChild(row);
        // Stored under the same index as the row's tag, which is how onFeedbackSel() finds the box
        // and the choice.
        _feedbackRows[static_cast<size_t>(i)] = row;
        _checkboxes[static_cast<size_t>(i)] = box;
    }
    // The button is still red from the star step; it goes grey until a reason is ticked.
    setRateButtonActive(false, kDisabledRateImage);
}

void RateLayer_Intercept::onFeedbackSel(MySprite* row) {
    if (!row) {
        return;
    }
    const int tag = row->getTag();
    // The tag becomes an array index below, so anything out of range is turned away before the
    // cast.
    if (tag < 0 || tag >= kFeedbackCount) {
        return;
    }
    const auto at = static_cast<size_t>(tag);
    _choices[at] = !_choices[at];
    zek_ShowFrameIfCached(
        _checkboxes[at], _choices[at] ? "rate_intercept/checkbox_yes.png" : "rate_intercept/checkbox_no.png");
    // Worked out from all the choices, because unticking one reason must leave the button on while
    // another is still ticked.
    bool any = false;
    for (bool chosen : _choices) {
        any = any || chosen;
    }
    setRateButtonActive(any, any ? kRateImage : kDisabledRateImage);
}

void RateLayer_Intercept::initFeedbackDoneView() {
    for (MySprite* row : _feedbackRows) {
        if (row) {
            row->setVisible(false);
        }
    }
    if (_feedbackBg) {
        _feedbackBg->setVisible(false);
    }
    const float cx = _panel->getContentSize().width / 2;
    eng::Node* bg = createTextBg(eng::Size(480, 240));
    bg->setPosition(cx, kFeedbackBgY + 40);
    _panel->addChild(bg);
    const eng::Size size = bg->getContentSize();
    MultiLangLabelTTF* label =
        MultiLangLabelTTF::create("rate_feedback_desc_done", 26, eng::Size(size.width - 40, size.height - 30),
                                  eng::TextHAlignment::CENTER, eng::TextVAlignment::CENTER);
    if (label) {
        // The room is the label's own box: 440 by 210 when the background took the 480 by 240
        // asked for.
        label->setFitRoom(label->getDimensions());
        label->setTextColor(eng::Color4B(kTextColor.r, kTextColor.g, kTextColor.b, 255));
        label->setPosition(size.width / 2, size.height / 2);
        bg->addChild(label);
    }
    // onRate() gets here only with a reason ticked, so the button is already red and enabled and
    // just its label changes.
    zek_ShowFrameIfCached(_rateBtnImage, withStem(kCloseImage));
}
