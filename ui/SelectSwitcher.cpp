/*
 * Shows one of two frames as a check function decides. isSelected holds the last answer, so
 * whoever changes the state behind the check calls updateSelectView() to bring the picture up to
 * date.
 */
#include "ui/SelectSwitcher.h"

#include "engine/render/SpriteFrameCache.h"

SelectSwitcher* SelectSwitcher::create(const std::string& selectPNG, const std::string& nonSelectPNG,
                                       CheckCallback check, ClickCallback callback, EClickEffect effect) {
    return eng::makeAutoreleased<SelectSwitcher>(selectPNG, nonSelectPNG, std::move(check),
                                                 std::move(callback), effect);
}

bool SelectSwitcher::init(const std::string& select, const std::string& nonSelect, CheckCallback check,
                          ClickCallback callback, EClickEffect effect) {
    if (!initWithSpriteFrameName(nonSelect) || !initWithCallback(std::move(callback))) {
        return false;
    }
    setTouchAreaSize(getContentSize());
    setClickEffect(effect);
    selectPNG = select;
    nonSelectPNG = nonSelect;
    checkCallback = std::move(check);
    // Comes after the assignments, since it reads both frame names and the check function.
    updateSelectView();
    return true;
}

void SelectSwitcher::updateSelectView() {
    isSelected = checkCallback ? checkCallback(this) : false;
    const std::string& frame = isSelected ? selectPNG : nonSelectPNG;
    // A frame that is not cached leaves the present picture up, although isSelected has already
    // changed.
    if (eng::SpriteFrameCache::getInstance().hasSpriteFrame(frame)) {
        setSpriteFrame(frame);
    }
}
