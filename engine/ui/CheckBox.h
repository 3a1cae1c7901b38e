#pragma once
// A box that a tap ticks and unticks. Pictures: the box, the box while pressed, the tick, and
// the box and tick when disabled (not bright). Each tap that changes the state is reported.
#include <string>

#include "engine/ui/Button.h"

enum class CheckBoxEvent { Selected, Unselected };

class CheckBox : public Widget {
public:
    // Empty names leave that picture out.
    static CheckBox* create(const std::string& box, const std::string& boxPressed, const std::string& tick,
                            const std::string& boxDisabled, const std::string& tickDisabled,
                            TextureSource source = TextureSource::File);
    bool init() override;

    void setSelected(bool selected);  // reports nothing
    bool isSelected() const { return selected_; }
    void setEventListener(Callback<CheckBox*, CheckBoxEvent> listener) { events_ = listener; }

    Sprite* boxShown() const;   // the box picture showing now
    Sprite* tickShown() const;  // the tick picture showing now, or null

protected:
    CheckBox() = default;
    bool loadTextures(const std::string& box, const std::string& boxPressed, const std::string& tick,
                      const std::string& boxDisabled, const std::string& tickDisabled, TextureSource source);
    void refresh();
    void onHighlightChanged() override { refresh(); }
    void onBrightChanged() override { refresh(); }
    void onReleased() override;

    Sprite* box_ = nullptr;
    Sprite* boxPressed_ = nullptr;
    Sprite* tick_ = nullptr;
    Sprite* boxDisabled_ = nullptr;
    Sprite* tickDisabled_ = nullptr;
    bool selected_ = false;
    Callback<CheckBox*, CheckBoxEvent> events_;
};
