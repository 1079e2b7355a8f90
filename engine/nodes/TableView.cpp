/*
 * Shows a scrolling list of cells inside a clipped view. reloadData() asks the data source for
 * every cell up front and puts them in one container node; layoutCells() lines them up, and
 * scrolling just moves that container. Touches arrive through a listener that lives from onEnter()
 * to onExit(): a move past the slop drags the container, while a touch that stays within it is
 * reported to the delegate as a tap. When the touch ends, an offset outside the limits is animated
 * back.
 */
#include "engine/nodes/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

namespace eng {
namespace {
constexpr float kBounceBackDuration = 0.2f;
// Marks the settling move, so that it can be stopped without disturbing other actions on the
// container.
constexpr int kBounceActionTag = 0x7ab1e;
}  // namespace

TableView::TableView() = default;

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize) {
    return makeAutoreleased<TableView>(dataSource, viewSize);
}

bool TableView::init(TableViewDataSource* dataSource, const Size& viewSize) {
    _dataSource = dataSource;
    _viewSize = viewSize;
    setContentSize(viewSize);
    _container = Node::create();
    addChild(_container);
    // Starting at the start offset lets the first reloadData() see no scrolling, provided the
    // direction and fill order are unchanged. No cells are requested until then.
    _container->setPosition(startOffset());
    return true;
}

TableView::~TableView() {
    // The listener's callbacks hold a plain pointer to this table, so it can't be left registered
    // once the table is gone.
    if (_listener) {
        EventDispatcher::getInstance().removeEventListener(_listener);
        safeRelease(_listener);
    }
}

void TableView::setDirection(Direction direction) {
    _direction = direction;
    layoutCells();
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    _fillOrder = order;
    layoutCells();
}

void TableView::reloadData() {
    // How far the list was scrolled from its start, kept across the rebuild.
    const Vec2 scrolled = getContentOffset() - startOffset();
    _container->removeAllChildren();
    _cells.clear();
    const int count = _dataSource ? std::max(_dataSource->numberOfCellsInTableView(this), 0) : 0;
    for (int idx = 0; idx < count; ++idx) {
        TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
        if (!cell) {
            // An empty cell stands in for a missing one, so that a position in _cells stays equal
            // to the cell's index.
            cell = TableViewCell::create();
        }
        cell->setIdx(idx);
        cell->setContentSize(_dataSource->tableCellSizeForIndex(this, idx));
        _container->addChild(cell);
        _cells.push_back(cell);
    }
    layoutCells();
    setContentOffset(clamp(startOffset() + scrolled));
}

void TableView::updateCellAtIndex(int idx) {
    if (!_dataSource || idx < 0 || idx >= static_cast<int>(_cells.size())) {
        return;
    }
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    // Unlike in reloadData(), a null answer here leaves the old cell in place.
    if (!cell) {
        return;
    }
    cell->setIdx(idx);
    cell->setContentSize(_dataSource->tableCellSizeForIndex(this, idx));
    _cells[static_cast<size_t>(idx)]->removeFromParent();
    _container->addChild(cell);
    _cells[static_cast<size_t>(idx)] = cell;
    // The new cell may differ in size, which moves its neighbours and changes the scroll limits.
    layoutCells();
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    return idx >= 0 && idx < static_cast<int>(_cells.size()) ? _cells[static_cast<size_t>(idx)] : nullptr;
}

void TableView::layoutCells() {
    const bool vertical = _direction == Direction::VERTICAL;
    float length = 0;
    float breadth = 0;
    // The total length is needed first, because top-down placement counts down from it.
    for (TableViewCell* cell : _cells) {
        const Size& size = cell->getContentSize();
        length += vertical ? size.height : size.width;
        breadth = std::max(breadth, vertical ? size.width : size.height);
    }
    _contentSizeOfCells = vertical ? Size(breadth, length) : Size(length, breadth);
    _container->setContentSize(_contentSizeOfCells);
    float along = 0;
    for (TableViewCell* cell : _cells) {
        const Size& size = cell->getContentSize();
        Vec2 position;
        if (!vertical) {
            position = Vec2(along, 0);
            along += size.width;
        } else if (_fillOrder == VerticalFillOrder::TOP_DOWN) {
            // Advances before placing, since a cell's position is its bottom edge. Heights of 40
            // and 60 give y 60 and 0; the other fill order below gives 0 and 40.
            along += size.height;
            position = Vec2(0, length - along);
        } else {
            position = Vec2(0, along);
            along += size.height;
        }
        cell->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        cell->setPosition(position);
    }
}

Vec2 TableView::minContainerOffset() const {
    // The container is at its lowest offset when its far edge meets the view's: a view 100 high
    // with 300 of cells gives -200. Shorter lists stop at 0.
    return Vec2(std::min(_viewSize.width - _contentSizeOfCells.width, 0.0f),
                std::min(_viewSize.height - _contentSizeOfCells.height, 0.0f));
}

Vec2 TableView::maxContainerOffset() const {
    // A list shorter than the view keeps its start at the view's start (a top-down list at the top).
    const bool topDown = _direction == Direction::VERTICAL && _fillOrder == VerticalFillOrder::TOP_DOWN;
    const float y = topDown ? std::max(_viewSize.height - _contentSizeOfCells.height, 0.0f) : 0.0f;
    return Vec2(0, y);
}

Vec2 TableView::startOffset() const {
    const bool topDown = _direction == Direction::VERTICAL && _fillOrder == VerticalFillOrder::TOP_DOWN;
    return topDown ? Vec2(0, _viewSize.height - _contentSizeOfCells.height) : Vec2::ZERO;
}

Vec2 TableView::clamp(const Vec2& offset) const {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    // std::clamp is undefined when the lower bound is above the upper one, so the upper bound is
    // raised to at least the lower.
    return Vec2(std::clamp(offset.x, low.x, std::max(low.x, high.x)),
                std::clamp(offset.y, low.y, std::max(low.y, high.y)));
}

void TableView::setContentOffset(const Vec2& offset, bool animated) {
    // A settling move still running would overwrite the new offset on its next step.
    _container->stopActionByTag(kBounceActionTag);
    if (animated) {
        Action* move = EaseOut::create(MoveTo::create(kBounceBackDuration, offset), 2);
        move->setTag(kBounceActionTag);
        _container->runAction(move);
    } else {
        _container->setPosition(offset);
    }
    if (_delegate) {
        // Sent once per call; for an animated move that is when the action is started, not at its
        // steps.
        _delegate->scrollViewDidScroll(this);
    }
}

Vec2 TableView::getContentOffset() const {
    return _container->getPosition();
}

void TableView::onEnter() {
    ClippingRectangleNode::onEnter();
    if (_listener) {
        return;
    }
    _listener = EventListenerTouchOneByOne::create();
    // This reference keeps the listener valid until onExit() or the destructor removes it.
    _listener->retain();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch->getLocation()); };
    _listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch->getLocation()); };
    _listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch->getLocation()); };
    _listener->onTouchCancelled = [this](Touch* touch, Event*) {
        // Marking the touch as a drag skips the cell lookup in onTouchEnded(), yet an overscrolled
        // list still settles.
        _dragging = true;  // never a tap
        onTouchEnded(touch->getLocation());
    };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(_listener, this);
}

void TableView::onExit() {
    if (_listener) {
        EventDispatcher::getInstance().removeEventListener(_listener);
        safeRelease(_listener);
    }
    ClippingRectangleNode::onExit();
}

bool TableView::onTouchBegan(const Vec2& location) {
    const Vec2 local = convertToNodeSpace(location);
    // Returning false leaves the touch to others; after true, the swallowing listener keeps it for
    // this table.
    if (local.x < 0 || local.y < 0 || local.x > _viewSize.width || local.y > _viewSize.height) {
        return false;
    }
    // A finger put down during the settling move catches the list where it is.
    _container->stopActionByTag(kBounceActionTag);
    _touchStart = _lastTouch = location;
    _dragging = false;
    return true;
}

void TableView::onTouchMoved(const Vec2& location) {
    const bool vertical = _direction == Direction::VERTICAL;
    const Vec2 fromStart = location - _touchStart;
    // _lastTouch stays at the starting point during the slop, so the first real drag step covers
    // the whole distance and the list catches up with the finger. Only movement along the scroll
    // direction counts.
    if (!_dragging && std::fabs(vertical ? fromStart.y : fromStart.x) <= kTapSlop) {
        return;
    }
    _dragging = true;
    const Vec2 delta = location - _lastTouch;
    _lastTouch = location;
    Vec2 offset = getContentOffset() + (vertical ? Vec2(0, delta.y) : Vec2(delta.x, 0));
    // A bouncing table may be dragged past its limits, and onTouchEnded() brings it back.
    if (!_bounceable) {
        offset = clamp(offset);
    }
    setContentOffset(offset);
}

void TableView::onTouchEnded(const Vec2& location) {
    // A touched cell may close the screen that holds this table.
    retain();
    if (!_dragging && _delegate) {
        // Cell boxes are in the container's space, so the scroll offset is already accounted for.
        const Vec2 inContainer = _container->convertToNodeSpace(location);
        for (TableViewCell* cell : _cells) {
            if (cell->getBoundingBox().containsPoint(inContainer)) {
                _delegate->tableCellTouched(this, cell);
                // Leaving at once matters beyond finding one cell: the delegate may have called
                // reloadData(), which rebuilds _cells under this loop.
                break;
            }
        }
    }
    // Read after the delegate call, which may have scrolled or reloaded the table.
    const Vec2 offset = getContentOffset();
    const Vec2 settled = clamp(offset);
    if (settled != offset) {
        setContentOffset(settled, true);
    }
    release();
}

}  // namespace eng
