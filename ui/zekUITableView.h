#pragma once

#include <functional>
#include <string>

#include "engine/nodes/TableView.h"

class zekNodeFrame;

// A list of cells built by callbacks: the wrapper is the table view's data source and delegate
// and turns its questions into the callbacks below. Anchored in its middle.
class zekUITableView : public eng::Node, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    // Builds or refreshes a cell's content; also the touched and shown callbacks.
    using CellCallback = std::function<void(eng::TableViewCell* cell, int idx)>;
    // Told before a cell's size is handed out.
    using CellSizeCallback = std::function<void(int idx)>;
    // Sizes cells one by one (instead of the fixed cell size).
    using CellSizeFunction = std::function<eng::Size(int idx)>;
    // May veto a scroll: false puts the offset back.
    using MoveCheckCallback = std::function<bool(eng::Node* node, const eng::Vec2& offset)>;

    static zekUITableView* create(const eng::Size& viewSize, const eng::Size& cellSize, bool vertical);
    bool init(const eng::Size& viewSize, const eng::Size& cellSize, bool vertical);

    // One more cell, with the next index.
    void addCell();
    void removeCellAtIndex(int idx);
    void updateCellAtIndex(int idx);
    void reloadData();
    // The cell-process callback for every cell in use.
    void refreshTable();
    // The cell-show callback for every cell in use.
    void onShowTable();
    void setDirection(eng::TableView::Direction direction);
    void setBounceable(bool bounceable);
    // Once: frames the table with `frameName`, 15 % larger than the view each way.
    void setEnableFrame(bool enable, const std::string& frameName);

    eng::TableView* getTableView() const { return _tableView; }
    eng::TableViewCell* getCurrentCell() const { return _currentCell; }
    int getCurrentIndex() const { return _currentIndex; }
    eng::TableViewCell* getTouchedCell() const { return _touchedCell; }
    int getTouchedIndex() const { return _touchedIndex; }
    int getCellCount() const { return _cellCount; }

    void setCellTouchCallback(CellCallback callback) { _cellTouched = std::move(callback); }
    const CellCallback& getCellTouchCallback() const { return _cellTouched; }
    void setCellProcessCallback(CellCallback callback) { _cellProcess = std::move(callback); }
    const CellCallback& getCellProcessCallback() const { return _cellProcess; }
    void setCellSizeCallback(CellSizeCallback callback) { _cellSizeNotify = std::move(callback); }
    const CellSizeCallback& getCellSizeCallback() const { return _cellSizeNotify; }
    void setCellShowCallback(CellCallback callback) { _cellShow = std::move(callback); }
    const CellCallback& getCellShowCallback() const { return _cellShow; }
    void setTabelViewNonFixCellSizeCallback(CellSizeFunction function) {
        _cellSizeForIndex = std::move(function);
    }
    const CellSizeFunction& getTabelViewNonFixCellSizeCallback() const { return _cellSizeForIndex; }
    void setMoveCheckCallback(MoveCheckCallback callback) { _moveCheck = std::move(callback); }
    const MoveCheckCallback& getMoveCheckCallback() const { return _moveCheck; }

    const eng::Vec2& getOriginContentOffset() const { return _originContentOffset; }
    void setOriginContentOffset(const eng::Vec2& offset) { _originContentOffset = offset; }

    // Data source and delegate.
    int numberOfCellsInTableView(eng::TableView* table) override;
    eng::Size tableCellSizeForIndex(eng::TableView* table, int idx) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, int idx) override;
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    void scrollViewDidScroll(eng::TableView* table) override;

    zekUITableView() = default;

private:
    eng::Size sizeFor(int idx) const;

    eng::TableView* _tableView = nullptr;  // a child, not retained
    int _cellCount = 0;
    eng::Size _cellSize;
    eng::Size _viewSize;
    eng::TableViewCell* _currentCell = nullptr;
    int _currentIndex = -1;
    eng::TableViewCell* _touchedCell = nullptr;
    int _touchedIndex = -1;
    eng::Vec2 _originContentOffset;
    zekNodeFrame* _frame = nullptr;  // a child, not retained
    eng::Vec2 _lastAcceptedOffset;
    bool _checkingMove = false;

    CellCallback _cellTouched;
    CellCallback _cellProcess;
    CellSizeCallback _cellSizeNotify;
    CellCallback _cellShow;
    CellSizeFunction _cellSizeForIndex;
    MoveCheckCallback _moveCheck;
};
