#pragma once

#include "engine/nodes/Layer.h"

class MySprite;

// A plain language picker: one text item per language the build offers, and a close button.
// Each choice switches the language at once.
class LanguageSettingLayer : public eng::Layer {
public:
    static LanguageSettingLayer* create() { return eng::makeAutoreleased<LanguageSettingLayer>(); }
    bool init() override;
    // Removes the picker.
    void cancelCallback(MySprite* button);
    LanguageSettingLayer() = default;
};
