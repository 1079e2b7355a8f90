/*
 * Feeds an engine table view from callbacks and a plain cell count. The table asks for the count,
 * the sizes and the cells, and the answers come from _cellCount, sizeFor and the cell-process
 * callback. init loads the table with a count of 0, so callbacks belong between create and the
 * first addCell, which reloads. Touches and scrolls return through the delegate methods, where a
 * scroll can be undone.
 */
#include "ui/zekUITableView.h"

#include "ui/zekNodeFrame.h"

namespace {
// Factor on both sides of the view: a 400 by 300 view gets a 460 by 345 frame, which stands out 30
// left and right once centred.
constexpr float kFrameMargin = 1.15f;
}

zekUITableView* zekUITableView::create(const eng::Size& viewSize, const eng::Size& cellSize, bool vertical) {
    return eng::makeAutoreleased<zekUITableView>(viewSize, cellSize, vertical);
}

bool zekUITableView::init(const eng::Size& viewSize, const eng::Size& cellSize, bool vertical) {
    _viewSize = viewSize;
    _cellSize = cellSize;
    setContentSize(viewSize);
    setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
    _tableView = eng::TableView::create(this, viewSize);
    if (!_tableView) {
        return false;
    }
    _tableView->setDelegate(this);
    _tableView->setDirection(vertical ? eng::TableView::Direction::VERTICAL
                                      : eng::TableView::Direction::HORIZONTAL);
    _tableView->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TOP_DOWN);
    addChild(_tableView);
    _tableView->reloadData();
    return true;
}

eng::Size zekUITableView::sizeFor(int idx) const {
    return _cellSizeForIndex ? _cellSizeForIndex(idx) : _cellSize;
}

void zekUITableView::addCell() {
    ++_cellCount;
    reloadData();
}

// The index is only range-checked, because the wrapper holds no cell data. Removing index 2 of 5
// leaves indexes 0 to 3, so the owner must drop its own entry before this call: the reload asks
// for cells by their new indexes.
void zekUITableView::removeCellAtIndex(int idx) {
    if (idx < 0 || idx >= _cellCount) {
        return;
    }
    --_cellCount;
    reloadData();
}

void zekUITableView::updateCellAtIndex(int idx) {
    _tableView->updateCellAtIndex(idx);
}

void zekUITableView::reloadData() {
    _tableView->reloadData();
}

// Works on the existing cell objects, so the callback must cope with a cell that already has
// content.
void zekUITableView::refreshTable() {
    if (!_cellProcess) {
        return;
    }
    for (eng::TableViewCell* cell : _tableView->getCells()) {
        _cellProcess(cell, cell->getIdx());
    }
}

void zekUITableView::onShowTable() {
    if (!_cellShow) {
        return;
    }
    for (eng::TableViewCell* cell : _tableView->getCells()) {
        _cellShow(cell, cell->getIdx());
    }
}

void zekUITableView::setDirection(eng::TableView::Direction direction) {
    _tableView->setDirection(direction);
}

void zekUITableView::setBounceable(bool bounceable) {
    _tableView->setBounceable(bounceable);
}

void zekUITableView::setEnableFrame(bool enable, const std::string& frameName) {
    // Once a frame exists, later calls change nothing, and passing false does not remove it.
    if (!enable || _frame) {
        return;
    }
    _frame = zekNodeFrame::create(_viewSize * kFrameMargin, frameName);
    if (_frame) {
        _frame->setAnchorPoint(eng::Vec2::ANCHOR_MIDDLE);
        _frame->setPosition(_viewSize.width / 2, _viewSize.height / 2);
        addChild(_frame, -1);
    }
}

int zekUITableView::numberOfCellsInTableView(eng::TableView*) {
    return _cellCount;
}

eng::Size zekUITableView::tableCellSizeForIndex(eng::TableView*, int idx) {
    // The notice comes before sizeFor, so the callback can still prepare what the size function
    // will read.
    if (_cellSizeNotify) {
        _cellSizeNotify(idx);
    }
    return sizeFor(idx);
}

eng::TableViewCell* zekUITableView::tableCellAtIndex(eng::TableView*, int idx) {
    eng::TableViewCell* cell = eng::TableViewCell::create();
    cell->setIdx(idx);
    cell->setContentSize(sizeFor(idx));
    // Set before the callback runs, so that code can already use getCurrentCell() and
    // getCurrentIndex().
    _currentCell = cell;
    _currentIndex = idx;
    if (_cellProcess) {
        _cellProcess(cell, idx);
    }
    return cell;
}

void zekUITableView::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    _touchedCell = cell;
    _touchedIndex = cell ? cell->getIdx() : -1;
    if (_cellTouched) {
        _cellTouched(cell, _touchedIndex);
    }
}

void zekUITableView::scrollViewDidScroll(eng::TableView* table) {
    // Without a check each offset counts as accepted, which gives a check installed later a place
    // to return to. The flag lets the restoring scroll pass without asking the check again, which
    // could otherwise recurse.
    if (!_moveCheck || _checkingMove) {
        _lastAcceptedOffset = table->getContentOffset();
        return;
    }
    const eng::Vec2 offset = table->getContentOffset();
    if (_moveCheck(this, offset)) {
        _lastAcceptedOffset = offset;
        return;
    }
    _checkingMove = true;  // putting it back scrolls too
    table->setContentOffset(_lastAcceptedOffset);
    _checkingMove = false;
}
