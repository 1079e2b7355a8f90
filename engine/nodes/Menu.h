#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/Layer.h"

namespace eng {

class EventListenerTouchOneByOne;
class Label;

// One choice of a Menu: a node with a callback, run when a touch that began on it ends on it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback);
    bool init(Callback callback);

    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(Callback callback) { _callback = std::move(callback); }

    // The touch is over the item / left it / ended on it.
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    virtual void activate();

    // The item's content rectangle in world space contains the point.
    bool containsWorldPoint(const Vec2& worldPoint) const;

    MenuItem();

protected:
    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

// A text item: a label as its only child, grown a little while pressed, greyed while disabled.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Label* label, Callback callback = nullptr);
    // A label in the system font `family`.
    static MenuItemLabel* createWithText(const std::string& text, const std::string& family, float fontSize,
                                         Callback callback = nullptr);
    bool init(Label* label, Callback callback);

    Label* getLabel() const { return _label; }
    void setString(const std::string& text);

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

private:
    void fitToLabel();

    Label* _label = nullptr;  // a child
    Color3B _enabledColor;
};

// Items laid out around the menu's origin; the menu itself sits at the window's centre and
// takes single touches at scene-graph priority, swallowing those that begin on an enabled,
// visible item.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void addItem(MenuItem* item) { addChild(item); }
    // A column centred on the origin, first item on top, `padding` units between items.
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsHorizontallyWithPadding(float padding);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

    Menu() = default;
    ~Menu() override;

private:
    MenuItem* itemAt(const Vec2& worldPoint) const;
    void select(MenuItem* item);

    bool _enabled = true;
    MenuItem* _selectedItem = nullptr;  // one of the children while a touch is on it
    EventListenerTouchOneByOne* _listener = nullptr;
};

}  // namespace eng
