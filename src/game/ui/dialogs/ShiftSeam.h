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
    // The part of the shift's time played, 0 to 1 (1: played to the end). A shift ended early
    // pays, takes game time and moves the statistics for this part only.
    virtual float ShareWorked() const = 0;
};

inline constexpr const char* SHIFT_TEMPLATE = "Minigame/Shift";
// Set while the last shift was ended before its time ran out (the day's flags are cleared at
// night): the work action's texts and the rest of the content read it.
inline constexpr const char* LeftShiftEarlyFlag = "LeftShiftEarly";

} // namespace weekwise::ui
