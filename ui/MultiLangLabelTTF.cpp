/*
 * Keeps a label's text, font and fit in step with the current language. The constructor subscribes
 * to the language notification, and each notice leads to a refresh that reads the font and the
 * string anew, then fits the result. The key, the given size and the given box are kept for that
 * purpose.
 */
#include "ui/MultiLangLabelTTF.h"

#include <new>

#include "engine/base/NotificationCenter.h"
#include "engine/nodes/LabelFit.h"
#include "ui/CStrinCfg.h"
#include "ui/MultiLanguageManager.h"

MultiLangLabelTTF::MultiLangLabelTTF() {
    eng::NotificationCenter::getInstance().addObserver(
        this, MultiLanguageManager::kLanguageChangedNotification, [this](eng::Ref*) { refresh(); });
}

MultiLangLabelTTF::~MultiLangLabelTTF() {
    // The observer's lambda holds a raw `this`; left registered, it would be called on a destroyed
    // label at the next switch.
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

MultiLangLabelTTF* MultiLangLabelTTF::create(const std::string& key, float fontSize,
                                             const eng::Color3B& color) {
    auto* label = new (std::nothrow) MultiLangLabelTTF();
    if (label && label->initWithKey(key, fontSize, eng::Size::ZERO, eng::TextHAlignment::LEFT,
                                    eng::TextVAlignment::TOP)) {
        label->setColor(color);
        // Hands the creation reference to the autorelease pool; the caller must add the label to a
        // parent or retain it to keep it.
        label->autorelease();
        return label;
    }
    // Also covers a failed allocation, since deleting null does nothing. For a label whose setup
    // failed, the destructor ends the subscription.
    delete label;
    return nullptr;
}

MultiLangLabelTTF* MultiLangLabelTTF::create(const std::string& key, float fontSize, const eng::Size& box,
                                             eng::TextHAlignment hAlign, eng::TextVAlignment vAlign) {
    auto* label = new (std::nothrow) MultiLangLabelTTF();
    if (label && label->initWithKey(key, fontSize, box, hAlign, vAlign)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool MultiLangLabelTTF::initWithKey(const std::string& key, float fontSize, const eng::Size& box,
                                    eng::TextHAlignment hAlign, eng::TextVAlignment vAlign) {
    _localStringKey = key;
    // Kept apart from the label's current values, which fitting may change, so a short text after
    // a long one can start from the full size again.
    _givenFontSize = fontSize;
    _givenBox = box;
    return initWithFont(getLocalString(key.c_str()), MultiLanguageManager::getInstance()->getLanguageFont(),
                        fontSize, box, hAlign, vAlign);
}

void MultiLangLabelTTF::updateView(const std::string& key) {
    _localStringKey = key;
    refresh();
}

// The fit comes last because it has to measure the new string in the new font.
void MultiLangLabelTTF::refresh() {
    setFontName(MultiLanguageManager::getInstance()->getLanguageFont());
    setString(getLocalString(_localStringKey.c_str()));
    fit();
}

void MultiLangLabelTTF::setFitRoom(const eng::Size& room) {
    _fitRoom = room;
    fit();
}

void MultiLangLabelTTF::fit() {
    // A room of width 0 means no fitting. Setting one later stops further fitting but does not
    // undo the last one.
    if (_fitRoom.width > 0) {
        eng::fitLabel(this, eng::LabelPlace{_givenFontSize, _givenBox, _fitRoom});
    }
}
