#pragma once

#include "tools/assetgen/Draw.h"

namespace assetgen {

// Jewel colours 1..6. Each also has its own facet shape (see Jewels.cpp), so that players who
// confuse red/green or blue/purple still tell them apart; lightness differs as well.
inline Rgb jewelColour(int colour) {
    switch (colour) {
        case 1:
            return hex(0xE8322E);  // ruby, heart
        case 2:
            return hex(0xFF8A1F);  // amber, round
        case 3:
            return hex(0xFFD42A);  // citrine, triangle
        case 4:
            return hex(0x1FBF6A);  // emerald, square cut
        case 5:
            return hex(0x2C7BEA);  // sapphire, hexagon
        case 6:
            return hex(0xA245E0);  // amethyst, star
        default:
            return hex(0xF4F0FF);  // rainbow (white light)
    }
}

namespace ui {
inline const Rgb kNight = hex(0x1A1240);
inline const Rgb kPanel = hex(0x3A2680);
inline const Rgb kPanelDeep = hex(0x251858);
inline const Rgb kGold = hex(0xF6B93B);
inline const Rgb kCream = hex(0xFFF0B9);
inline const Rgb kRed = hex(0xF0483E);
inline const Rgb kGreen = hex(0x35C35B);
inline const Rgb kBlue = hex(0x2F8CF0);
inline const Rgb kGrey = hex(0x8C8AA0);
inline const Rgb kOutline = hex(0x2A1250);
inline const Rgb kWhite = Rgb{1, 1, 1};
}  // namespace ui

}  // namespace assetgen
