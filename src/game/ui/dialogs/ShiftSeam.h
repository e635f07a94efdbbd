#pragma once

namespace weekwise::ui {

// What the dialog window's work-shift hand-off asks of the shift manager (GameManager) inside
// the shift template "Minigame/Shift". The shift implements it on a component of its tree.
class IShiftManager {
public:
    virtual ~IShiftManager() = default;
    // tipMultiplier and timeMultiplier: each group's percentage + 1.
    virtual void SetMultipliers(float tipMultiplier, float timeMultiplier) = 0;
    virtual void SetGameTime() = 0;
    // gameIsPlaying: set by the hand-off, cleared by the shift when it ends.
    virtual void SetPlaying(bool playing) = 0;
    virtual bool GameIsPlaying() const = 0;
    virtual float GetMoneyEarned() const = 0;
};

inline constexpr const char* SHIFT_TEMPLATE = "Minigame/Shift";

} // namespace weekwise::ui
