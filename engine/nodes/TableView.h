#pragma once

#include <vector>

#include "engine/nodes/ClippingNode.h"

namespace eng {

class EventListenerTouchOneByOne;
class TableView;

// One row (or column) of a table view; the data source fills it.
class TableViewCell : public Node {
public:
    static TableViewCell* create() { return makeAutoreleased<TableViewCell>(); }
    int getIdx() const { return _idx; }
    void setIdx(int idx) { _idx = idx; }

private:
    int _idx = -1;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    virtual Size tableCellSizeForIndex(TableView* table, int idx) = 0;
    // A new cell for `idx` (the table sets its index and position).
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void scrollViewDidScroll(TableView* /*table*/) {}
};

// A scrolling list of cells cut to its view size. A drag scrolls it (past the ends only when
// bounceable, springing back on release); a tap that did not drag touches the cell under it.
// Every cell is built on reloadData; the lists it serves are short.
class TableView : public ClippingRectangleNode {
public:
    enum class Direction { HORIZONTAL, VERTICAL };
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };
    // A drag up to this far is still a tap (the same distance at which a button in the list
    // that lets touches through gives up its tap).
    static constexpr float kTapSlop = 10;

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool init(TableViewDataSource* dataSource, const Size& viewSize);
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource) { _dataSource = dataSource; }
    void setDelegate(TableViewDelegate* delegate) { _delegate = delegate; }
    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }

    // Rebuilds every cell from the data source; the list stays scrolled as far from its start
    // as it was (within the new bounds).
    void reloadData();
    // Rebuilds one cell in place.
    void updateCellAtIndex(int idx);
    TableViewCell* cellAtIndex(int idx) const;
    const std::vector<TableViewCell*>& getCells() const { return _cells; }

    // The container's position: (0, 0) shows the start of the content (for a top-down vertical
    // list, its top).
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    // The range the offset may take without bouncing.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    Node* getContainer() const { return _container; }
    const Size& getViewSize() const { return _viewSize; }
    Size getContentSizeOfCells() const { return _contentSizeOfCells; }

    void onEnter() override;
    void onExit() override;

    TableView();

private:
    Vec2 clamp(const Vec2& offset) const;
    Vec2 startOffset() const;
    void layoutCells();
    bool onTouchBegan(const Vec2& location);
    void onTouchMoved(const Vec2& location);
    void onTouchEnded(const Vec2& location);

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _delegate = nullptr;
    Direction _direction = Direction::VERTICAL;
    VerticalFillOrder _fillOrder = VerticalFillOrder::TOP_DOWN;
    bool _bounceable = true;
    Size _viewSize;
    Size _contentSizeOfCells;
    Node* _container = nullptr;          // a child, not retained
    std::vector<TableViewCell*> _cells;  // children of the container, not retained
    std::vector<Vec2> _cellPositions;    // bottom-left corner of each cell in the container
    EventListenerTouchOneByOne* _listener = nullptr;
    Vec2 _touchStart;
    Vec2 _lastTouch;
    bool _dragging = false;
};

}  // namespace eng
