#pragma once

#include <functional>
#include <string>

#include "ui/MySprite.h"

// A two-state button: a check function decides which of two sprite frames it shows.
class SelectSwitcher : public MySprite {
public:
    using CheckCallback = std::function<bool(SelectSwitcher*)>;

    // Built on the non-select frame, then shown as the check function says; null when the
    // non-select frame is missing.
    static SelectSwitcher* create(const std::string& selectPNG, const std::string& nonSelectPNG,
                                  CheckCallback check, ClickCallback callback, EClickEffect effect);
    bool init(const std::string& selectPNG, const std::string& nonSelectPNG, CheckCallback check,
              ClickCallback callback, EClickEffect effect);

    // Asks the check function again and shows the matching frame.
    void updateSelectView();

    virtual bool getIsSelected() const { return isSelected; }
    virtual void setIsSelected(bool selected) { isSelected = selected; }
    virtual const std::string& getSelectPNG() const { return selectPNG; }
    virtual void setSelectPNG(const std::string& frameName) { selectPNG = frameName; }
    virtual const std::string& getNonSelectPNG() const { return nonSelectPNG; }
    virtual void setNonSelectPNG(const std::string& frameName) { nonSelectPNG = frameName; }
    virtual const CheckCallback& getCheckCallback() const { return checkCallback; }
    virtual void setCheckCallback(CheckCallback check) { checkCallback = std::move(check); }

    SelectSwitcher() = default;

private:
    bool isSelected = false;
    std::string selectPNG;
    std::string nonSelectPNG;
    CheckCallback checkCallback;
};
