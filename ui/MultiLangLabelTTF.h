#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/nodes/Label.h"

// A TrueType label bound to a string key: it shows getLocalString(key) in the language font
// and follows every language switch ("notify_language") for as long as it lives.
class MultiLangLabelTTF : public eng::Label {
public:
    // One line per paragraph, left/top aligned, in `color`.
    static MultiLangLabelTTF* create(const std::string& key, float fontSize, const eng::Color3B& color);
    // Wrapped inside `box` with the given alignments.
    static MultiLangLabelTTF* create(const std::string& key, float fontSize, const eng::Size& box,
                                     eng::TextHAlignment hAlign, eng::TextVAlignment vAlign);
    ~MultiLangLabelTTF() override;

    // Binds the label to another key and shows its text.
    void updateView(const std::string& key);
    const std::string& getLocalStringKey() const { return _localStringKey; }
    void setLocalStringKey(const std::string& key) { _localStringKey = key; }

    // Keeps the text inside `room` (its box, its row, its background) in every language: the
    // label is fitted now and again after each change of text (see eng::fitLabel).
    void setFitRoom(const eng::Size& room);

    MultiLangLabelTTF();

private:
    bool initWithKey(const std::string& key, float fontSize, const eng::Size& box, eng::TextHAlignment hAlign,
                     eng::TextVAlignment vAlign);
    void refresh();

    void fit();

    std::string _localStringKey;
    // What the screen gave: the font size and box the fitting starts from.
    float _givenFontSize = 0;
    eng::Size _givenBox;
    eng::Size _fitRoom;
};
