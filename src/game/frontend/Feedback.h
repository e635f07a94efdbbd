#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/world/Stats.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace weekwise::engine::ui {
class Label;
class Sprite;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::frontend {

class ReplayButton;

// The pages of the week's feedback window.
enum class DisplayStats : std::int32_t { Main = 0, Professionalism = 1, WellBeing = 2 };

// Fades a widget's alpha from `from` to `to` over `seconds`, replacing a running fade.
void FadeAlpha(engine::ui::Widget& widget, float from, float to, float seconds);

// Three stars: filled up to the level, outlines after it.
class StarMeter : public engine::Component {
public:
    static constexpr const char* Filled = "Star_Fill";
    static constexpr const char* Outline = "Star_Outline";
    std::array<engine::ui::Sprite*, 3> Stars{};

    void SetStars(std::int32_t stars);
    void SetStarColors(std::int32_t stars, engine::Color c);
};

// One statistic's line of a detail page.
class Detail : public engine::Component {
public:
    world::StatType toShow = world::StatType::Employability;
    engine::ui::Sprite* topDivider = nullptr;
    engine::ui::Sprite* bottomDivider = nullptr;
    engine::ui::Label* title = nullptr;
    engine::ui::Label* details = nullptr;
    StarMeter* stars = nullptr;
    engine::ui::Widget* main = nullptr;
    world::StatsPtr displayStat;

    void Become(int i, DisplayStats statType);
    void Show();
    void Hide();
    void HideNow();
    bool Filled() const { return _show; }
    bool Showing() const { return _showing; }

private:
    bool _show = false;
    bool _showing = false;
};

// A group's panel: its name, score and stars, or the heading of a detail page.
class StatShower : public engine::Component {
public:
    engine::ui::Label* Name = nullptr;
    engine::ui::Label* Score = nullptr;
    StarMeter* Stars = nullptr;
    std::vector<Detail*> Details;
    engine::ui::Sprite* image = nullptr;
    engine::ui::Widget* main = nullptr;

    void Become(DisplayStats toShow);
    void Show();
    void Hide();
    void HideNow();
};

// The window rating the week: title, summary, the two group panels and their detail pages.
class MainFeedbackWindow : public engine::Component {
public:
    static constexpr const char* FiredTitle = "YOU'RE FIRED";
    static constexpr float Step = 0.1f;

    engine::ui::Label* Title = nullptr;
    engine::ui::Sprite* TitleLine = nullptr;
    engine::ui::Label* Summary = nullptr;
    StatShower* TopGuy = nullptr;
    StatShower* Professionalism = nullptr;
    StatShower* WellBeing = nullptr;
    ReplayButton* Controller = nullptr;
    bool inRoutine = false;

    // The summary for a pair of star levels (0 to 3 each).
    static std::string_view SummaryText(std::int32_t pro, std::int32_t wb);

    void Show(DisplayStats toShow);

protected:
    void Start() override;

private:
    engine::Routine DetailRoutine(StatShower* group);
    engine::Routine ReturnToMain();
};

// Opens a page of the feedback window.
class DetailsButton : public engine::Component {
public:
    DisplayStats ToShow = DisplayStats::Main;
    MainFeedbackWindow* Window = nullptr;

protected:
    void Awake() override;
};

} // namespace weekwise::frontend
