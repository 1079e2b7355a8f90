#pragma once

#include <string>

#include "board/CellParam.h"
#include "board/Retained.h"
#include "engine/nodes/Node.h"

namespace eng {
class Sprite;
}

// One block of jewels: its record and its picture. The picture may be missing (its frame is
// not loaded); the block then plays by the same rules and its effects skip what needs a picture.
class Cell : public eng::Node {
public:
    static Cell* create(int width, int colour, SPECIFIC_TYPE specific);
    bool init(int width, int colour, SPECIFIC_TYPE specific);
    ~Cell() override;

    virtual CellParam getCellParam() const { return param; }
    // Copies width, colour, kind and span only; the position fields stay.
    virtual void setCellParam(const CellParam& p);
    void setRow(int r) { param.row = param.fallRow = r; }
    void setFallRow(int r) { param.fallRow = r; }
    void setCol(int head, int end) {
        param.headCol = head;
        param.endCol = end;
    }
    void setHeadCol(int head) { param.headCol = head; }
    void setEndCol(int end) { param.endCol = end; }
    // Read-only view of the record without a copy.
    const CellParam& cellParam() const { return param; }

    Cell* copySelf() const;

    void setDisableStatus();
    void setEnableStatus();
    bool isDisabled() const { return disabled; }

    void setTipArrow(TIP_ARROW_DIRECTION direction);
    void removeTipArrow();
    TIP_ARROW_DIRECTION getTipArrowDirection() const { return arrowDirection; }

    void setOpacity(uint8_t opacity) override { eng::Node::setOpacity(opacity); }
    eng::Node* getCellSprite() const { return cellSprite; }
    // The grey overlay, or null (none yet, or its frame is missing).
    eng::Sprite* getStoneCellSprite() const;
    const std::string& getCellSpriteName() const { return cellSpriteName; }
    void setCellSpriteName(const std::string& name) { cellSpriteName = name; }

    // Centres the picture's anchor and moves the block so the picture stays where it is, for
    // effects that scale and fade about the centre.
    void centrePictureAnchor();

    void playJewelBlastEffect();
    void playRainbowBlastEffect();

    // The picture frame a block of this kind uses.
    static std::string pictureFrameName(int width, int colour, SPECIFIC_TYPE specific);

    Cell() = default;

private:
    // Centre of place i (0-based) and of the whole picture, in this block's space.
    eng::Vec2 placeCentre(int i) const;
    eng::Vec2 pictureCentre() const;

    eng::Node* cellSprite = nullptr;  // child
    CellParam param;
    eng::Node* stoneSprite = nullptr;  // child
    eng::Node* tipArrow = nullptr;     // child
    std::string cellSpriteName;
    TIP_ARROW_DIRECTION arrowDirection = ARROW_NONE;
    bool disabled = false;
    bool pictureCentred = false;
};
