#include "ui/MultiLangLabelTTF.h"

#include <new>

#include "engine/base/NotificationCenter.h"
#include "ui/CStrinCfg.h"
#include "ui/MultiLanguageManager.h"

MultiLangLabelTTF::MultiLangLabelTTF() {
    eng::NotificationCenter::getInstance().addObserver(
        this, MultiLanguageManager::kLanguageChangedNotification, [this](eng::Ref*) { refresh(); });
}

MultiLangLabelTTF::~MultiLangLabelTTF() {
    eng::NotificationCenter::getInstance().removeAllObservers(this);
}

MultiLangLabelTTF* MultiLangLabelTTF::create(const std::string& key, float fontSize,
                                             const eng::Color3B& color) {
    auto* label = new (std::nothrow) MultiLangLabelTTF();
    if (label && label->initWithKey(key, fontSize, eng::Size::ZERO, eng::TextHAlignment::LEFT,
                                    eng::TextVAlignment::TOP)) {
        label->setColor(color);
        label->autorelease();
        return label;
    }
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
    return initWithFont(getLocalString(key.c_str()), MultiLanguageManager::getInstance()->getLanguageFont(),
                        fontSize, box, hAlign, vAlign);
}

void MultiLangLabelTTF::updateView(const std::string& key) {
    _localStringKey = key;
    refresh();
}

void MultiLangLabelTTF::refresh() {
    setFontName(MultiLanguageManager::getInstance()->getLanguageFont());
    setString(getLocalString(_localStringKey.c_str()));
}
