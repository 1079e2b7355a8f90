/*
 * Turns single touches into button presses. The listener set up in initWithArray asks itemAt for
 * the item under the finger and hands it to select, which holds one retained selection and tells
 * the old and new items so that they can change their look. When the touch ends, the selection is
 * cleared first and the item's callback runs after it. A text item takes its size from its label,
 * so the touch area follows the text. The align methods place the children once and must be called
 * again after items or sizes change.
 */
#include "engine/nodes/Menu.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Label.h"

namespace eng {

namespace {

constexpr float kPressedScale = 1.1f;
constexpr Color3B kDisabledColor{126, 126, 126};

}  // namespace

// --- MenuItem -------------------------------------------------------------------------------

MenuItem::MenuItem() {
    // The align methods position an item by its centre, which relies on this anchor.
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
    _cascadeColor = true;
    _cascadeOpacity = true;
}

MenuItem* MenuItem::create(Callback callback) {
    return makeAutoreleased<MenuItem>(std::move(callback));
}

bool MenuItem::init(Callback callback) {
    _callback = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (_enabled && _callback) {
        // The callback may drop the last other reference to this item (a menu rebuilt).
        retain();
        // A copy is called because the callback may use setCallback on this item, which would
        // otherwise replace the function while it runs.
        Callback callback = _callback;
        callback(this);
        release();
    }
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    // Testing in the item's own space keeps the hit area right when the item or a parent is scaled
    // or rotated.
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2::ZERO, _contentSize).containsPoint(local);
}

// --- MenuItemLabel --------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Label* label, Callback callback) {
    auto* item = new MenuItemLabel();
    if (item->init(label, std::move(callback))) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemLabel* MenuItemLabel::createWithText(const std::string& text, const std::string& family,
                                             float fontSize, Callback callback) {
    return create(Label::createWithSystemFont(text, family, fontSize), std::move(callback));
}

bool MenuItemLabel::init(Label* label, Callback callback) {
    if (!label || !MenuItem::init(std::move(callback))) {
        return false;
    }
    _label = label;
    // Taken once, here: enabling the item again restores this colour, not one given to the label
    // later.
    _enabledColor = label->getColor();
    addChild(label);
    fitToLabel();
    return true;
}

void MenuItemLabel::fitToLabel() {
    setContentSize(_label->getContentSize());
    // With a middle anchor the pressed label grows evenly around the item's centre, while the
    // item's own size stays the same.
    _label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    _label->setPosition(_contentSize.width / 2, _contentSize.height / 2);
}

void MenuItemLabel::setString(const std::string& text) {
    _label->setString(text);
    fitToLabel();
}

void MenuItemLabel::setEnabled(bool enabled) {
    if (enabled != _enabled) {
        _label->setColor(enabled ? _enabledColor : kDisabledColor);
    }
    MenuItem::setEnabled(enabled);
}

void MenuItemLabel::selected() {
    MenuItem::selected();
    _label->setScale(kPressedScale);
}

void MenuItemLabel::unselected() {
    MenuItem::unselected();
    _label->setScale(1.0f);
}

// --- Menu -----------------------------------------------------------------------------------

Menu* Menu::create() {
    return makeAutoreleased<Menu>();
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

Menu::~Menu() {
    if (_selectedItem) {
        _selectedItem->release();
    }
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) {
        return false;
    }
    Size win = Director::getInstance().getWinSize();
    setPosition(win.width / 2, win.height / 2);
    for (MenuItem* item : items) {
        if (item) {
            addChild(item);
        }
    }

    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* touch, Event*) {
        // While one touch holds an item, a second finger is refused.
        if (!_enabled || _selectedItem) {
            return false;
        }
        MenuItem* item = itemAt(touch->getLocation());
        if (!item) {
            return false;
        }
        select(item);
        return true;
    };
    _listener->onTouchMoved = [this](Touch* touch, Event*) {
        MenuItem* item = itemAt(touch->getLocation());
        // Sliding off every item gives null and deselects; sliding onto another item moves the
        // selection there, and that one is activated at the end.
        if (item != _selectedItem) {
            select(item);
        }
    };
    _listener->onTouchEnded = [this](Touch* touch, Event*) {
        MenuItem* item = _selectedItem;
        if (!item) {
            return;
        }
        // select(nullptr) gives up the menu's reference, so the item needs another one until the
        // end of this function.
        item->retain();
        select(nullptr);
        // Only an item still in this menu and under the finger is chosen.
        if (item->getParent() == this && item->containsWorldPoint(touch->getLocation())) {
            // The callback may remove this menu, which the code here still belongs to.
            retain();
            item->activate();
            release();
        }
        item->release();
    };
    _listener->onTouchCancelled = [this](Touch*, Event*) { select(nullptr); };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(_listener, this);
    return true;
}

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    const Vector<Node*>& children = getChildren();
    // Runs backwards through the drawing order, so the topmost of overlapping items wins.
    for (size_t i = children.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItem*>(children.at(i));
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (_selectedItem) {
        _selectedItem->unselected();
        _selectedItem->release();
    }
    _selectedItem = item;
    if (_selectedItem) {
        // Keeps the pointer valid if the item is removed from the menu during the touch.
        _selectedItem->retain();
        _selectedItem->selected();
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    const Vector<Node*>& children = getChildren();
    // Starting at minus one padding leaves gaps only between items. Three items 40 high with
    // padding 5 give 130, so y starts at 65 and the centres land at 45, 0 and -45.
    float height = -padding;
    for (Node* child : children) {
        height += child->getContentSize().height * child->getScaleY() + padding;
    }
    float y = height / 2;
    for (Node* child : children) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    const Vector<Node*>& children = getChildren();
    float width = -padding;
    for (Node* child : children) {
        width += child->getContentSize().width * child->getScaleX() + padding;
    }
    // Widths 100 and 60 with padding 10 give 170: x starts at -85, and the centres land at -35 and
    // 55.
    float x = -width / 2;
    for (Node* child : children) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace eng
