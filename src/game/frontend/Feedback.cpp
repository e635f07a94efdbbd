/*
 * Rates the week and moves the player between a main page and two detail pages. Start reads both
 * stat groups, picks title colour, music and summary, and leaves the detail heading and lines
 * transparent. Later, Show fills a page through Become and starts a routine that hides and shows
 * the pieces one Step apart with FadeAlpha. The inRoutine flag spans each routine, and requests
 * made meanwhile are dropped. A Detail ignores Show until its Become has run.
 */
#include "game/frontend/Feedback.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/frontend/ReplayButton.h"
#include "game/platform/ZentrioManager.h"
#include "game/sound/SoundThing.h"
#include "game/ui/dialogs/ColorUse.h"
#include "game/ui/palette/Constants.h"
#include "game/ui/palette/GameColors.h"
#include "game/world/ThePlayer.h"

#include <functional>

namespace weekwise::frontend {

using engine::Color;
using engine::Routine;
using ui::GameColors;
using world::ThePlayer;
namespace eui = engine::ui;
namespace Wait = engine::Wait;

namespace {

constexpr float FadeTime = 0.5f;

// Visits the object itself before its descendants. fn should leave the child lists alone, as the
// loop is walking them.
void ForEachBelow(engine::GameObject& object, const std::function<void(engine::GameObject&)>& fn) {
    fn(object);
    for (const auto& child : object.Children())
        ForEachBelow(*child, fn);
}

} // namespace

// Keeps one TweenAlpha on the widget, added on first use and reused after, which is how the
// HideNow methods find a fade to stop.
void FadeAlpha(eui::Widget& widget, float from, float to, float seconds) {
    auto* tween = widget.gameObject().GetComponent<eui::TweenAlpha>();
    if (!tween)
        tween = &widget.gameObject().AddComponent<eui::TweenAlpha>();
    // The old run is stopped before its range changes, then rewound so the new one starts at
    // `from`.
    tween->Stop();
    tween->From = from;
    tween->To = to;
    tween->Duration = seconds;
    tween->ResetToBeginning();
    tween->PlayForward();
}

// --- stars ---

void StarMeter::SetStars(std::int32_t stars) {
    // Slots may be null. A level of 2 fills slots 0 and 1 and outlines slot 2; zero or less
    // outlines all three, and 3 or more fills them.
    for (int k = 0; k < 3; ++k)
        if (Stars[k])
            Stars[k]->SetPicture(k < stars ? Filled : Outline);
}

void StarMeter::SetStarColors(std::int32_t stars, Color c) {
    for (int k = 0; k < 3; ++k)
        if (Stars[k])
            Stars[k]->SetColor(k < stars ? Color::White() : c);
}

// --- a statistic's line ---

void Detail::Become(int, DisplayStats statType) {
    // toShow has to name a statistic ThePlayer can supply, as the result is used at once.
    displayStat = ThePlayer::SelectStatPtr(toShow);
    const std::int32_t level = displayStat->StatStars();
    if (stars)
        stars->SetStars(level);
    if (details)
        details->SetText(displayStat->Description());
    if (title)
        title->SetText(std::string(world::ToString(toShow)));
    const Color page = statType == DisplayStats::Professionalism ? ui::Constants::OrangeColor
                                                                 : ui::Constants::PurpleColor;
    if (topDivider)
        topDivider->SetColor(page);
    if (bottomDivider)
        bottomDivider->SetColor(page);
    if (title)
        title->SetColor(page);
    if (details)
        details->SetColor(Color::White());
    if (stars)
        stars->SetStarColors(level, page);
    _show = true;
}

void Detail::Show() {
    if (!_show || !main)
        return;
    _showing = true;
    FadeAlpha(*main, 0, 1, FadeTime);
}

void Detail::Hide() {
    // The _showing test matters because ReturnToMain calls Hide on the lines of both groups: the
    // fade starts from alpha 1, so a line that was not up would flash into view.
    if (!_show || !main || !_showing)
        return;
    _showing = false;
    FadeAlpha(*main, 1, 0, FadeTime);
}

void Detail::HideNow() {
    if (!main)
        return;
    // The tween is stopped first, or a fade still running would write its own alpha over the zero.
    if (auto* tween = main->gameObject().GetComponent<eui::TweenAlpha>())
        tween->Stop();
    main->SetAlpha(0);
}

// --- a group's panel ---

void StatShower::Become(DisplayStats toShow) {
    // Main has no group behind it, so it changes colours alone, to the toolbar's, and leaves texts
    // and pictures as they were.
    GameColors::Uses use = GameColors::Uses::ToolBar;
    if (toShow != DisplayStats::Main) {
        const bool wb = toShow == DisplayStats::WellBeing;
        auto& group = wb ? ThePlayer::wellBeingStats() : ThePlayer::professionalismStats();
        if (Name)
            Name->SetText(wb ? "Well-Being" : "Professionalism");
        if (Score)
            Score->SetText(std::to_string(group.Stat()));
        if (Stars)
            Stars->SetStars(group.Stars());
        if (image)
            image->SetPicture(wb ? "Button_Icon_Well-Being" : "Button_Icon_Pro");
        use = wb ? GameColors::Uses::WellBeing : GameColors::Uses::Professionalism;
    }
    const Color color = GameColors::ForUse(use);
    // Sprites and labels are recoloured only where a ColorUse marks them, a sprite taking
    // precedence over a label on the same object. Buttons are recoloured with or without the mark.
    ForEachBelow(gameObject(), [&](engine::GameObject& object) {
        if (auto* colored = object.GetComponent<ui::ColorUse>()) {
            colored->Use = use;
            if (auto* sprite = object.GetComponent<eui::Sprite>())
                sprite->SetColor(color);
            else if (auto* label = object.GetComponent<eui::Label>())
                label->SetColor(color);
        }
        if (auto* button = object.GetComponent<eui::Button>())
            button->SetColor(color);
    });
}

void StatShower::Show() {
    if (main)
        FadeAlpha(*main, 0, 1, FadeTime);
}

void StatShower::Hide() {
    if (main)
        FadeAlpha(*main, 1, 0, FadeTime);
}

void StatShower::HideNow() {
    if (!main)
        return;
    if (auto* tween = main->gameObject().GetComponent<eui::TweenAlpha>())
        tween->Stop();
    main->SetAlpha(0);
}

// --- the window ---

std::string_view MainFeedbackWindow::SummaryText(std::int32_t pro, std::int32_t wb) {
    // Rows follow professionalism and columns well-being, each from worst to best. The literals
    // have static storage, so the returned view stays valid.
    static constexpr std::string_view texts[3][3] = {
        {"You were very unprofessional and your life fell apart.  You're going to have to try "
         "harder across the board.",
         "You were very unprofessional but you took pretty good care of you yourself otherwise.  "
         "You did a poor job showing your skills in the workplace, but you did pretty well at "
         "keeping up with your day-to-day life.",
         "You were very unprofessional but you took good care of yourself otherwise.  You did a "
         "poor job show showing your skills in the workplace, but you did a great job keeping up "
         "with your friends, staying comfortable and healthy."},
        {"You were pretty professional but you didn't take care of yourself.  You did pretty well "
         "showing your skills in the workplace but you let your daily life go to waste.  Try to "
         "do better managing your health and friendships.",
         "You were pretty professional and took decent care of yourself.  You did pretty good "
         "keeping up with your daily life and showing your skills in the workplace, but you could "
         "have done better.",
         "You were pretty professional and took care of yourself.  You did a great job managing "
         "your health and friendships but you could have done a bit better showing your skills "
         "in the workplace."},
        {"You were a true professional and but you didn't take care of yourself.  You showed "
         "you're employable, punctual and care for your appearance, but you let your daily life "
         "go to waste.  Try to do a better managing your health and friendships.",
         "You were a true professional and did pretty well taking care of yourself.  You showed "
         "you're employable, punctual and care for your appearance.  You did pretty good keeping "
         "up with your day-to-day tasks but could have done better.",
         "What a week!  You were a true professional who takes care of yourself.  You showed "
         "you're employable, punctual and care for your appearance.  And while balancing your "
         "job you kept your day-to-day in check.  You kept up with your friends, stayed "
         "comfortable and healthy."}};
    // Levels 0 and 1 share the first index and anything above 2 takes the last, so no input leaves
    // the table: pro 3 with wb 1 reads texts[2][0].
    const auto row = [](std::int32_t stars) { return stars <= 1 ? 0 : stars == 2 ? 1 : 2; };
    return texts[row(pro)][row(wb)];
}

void MainFeedbackWindow::Start() {
    auto& pro = ThePlayer::professionalismStats();
    auto& wb = ThePlayer::wellBeingStats();
    auto* client = platform::ZentrioManager::Instance();
    if (client)
        client->UpdateScore(pro.Stat() + wb.Stat());
    const std::int32_t proStars = pro.Stars();
    const std::int32_t wbStars = wb.Stars();
    // One weak group is enough to lose: 3 stars with 1 gives the red title and the losing music,
    // while 2 with 2 wins. The badge needs 3 in both.
    if (proStars < 2 || wbStars < 2) {
        if (Title)
            Title->SetColor(GameColors::CANCEL_RED);
        if (TitleLine)
            TitleLine->SetColor(GameColors::CANCEL_RED);
        sound::SoundThing::SetSound(sound::SoundThing::MusicTypes::Lose);
    } else {
        sound::SoundThing::SetSound(sound::SoundThing::MusicTypes::Win);
        if (proStars == 3 && wbStars == 3 && client)
            client->SendGoldBadge();
    }
    if (ThePlayer::Fired() && Title)
        Title->SetText(FiredTitle);
    if (Summary)
        Summary->SetText(std::string(SummaryText(proStars, wbStars)));
    if (Professionalism)
        Professionalism->Become(DisplayStats::Professionalism);
    if (WellBeing)
        WellBeing->Become(DisplayStats::WellBeing);
    // The window opens on the main page, so the detail page's heading and lines are made
    // transparent at once, without a fade.
    if (TopGuy)
        TopGuy->HideNow();
    for (auto* group : {Professionalism, WellBeing})
        if (group)
            for (auto* line : group->Details)
                line->HideNow();
}

void MainFeedbackWindow::Show(DisplayStats toShow) {
    // Two routines at once would fade the same widgets against each other, so a request during a
    // change is dropped, not queued.
    if (inRoutine)
        return;
    if (toShow == DisplayStats::Main) {
        StartRoutine(ReturnToMain());
        return;
    }
    if (TopGuy)
        TopGuy->Become(toShow);
    StatShower* group = toShow == DisplayStats::Professionalism ? Professionalism : WellBeing;
    if (!group)
        return;
    // The lines are filled before the routine starts, since Detail::Show skips a line that has not
    // been through Become.
    for (std::size_t i = 0; i < group->Details.size(); ++i)
        group->Details[i]->Become(static_cast<int>(i), toShow);
    StartRoutine(DetailRoutine(group));
}

// The waits come to one Step per line and four more, so a group of four lines holds inRoutine for
// about 0.8 s. The last line's 0.5 s fade outlasts that, as the flag drops one Step after it
// starts.
Routine MainFeedbackWindow::DetailRoutine(StatShower* group) {
    inRoutine = true;
    if (Controller)
        Controller->ShowHide(1, 0);
    if (Summary)
        Summary->SetAlpha(0);
    co_await Wait::Seconds(Step);
    if (WellBeing)
        WellBeing->Hide();
    co_await Wait::Seconds(Step);
    if (Professionalism)
        Professionalism->Hide();
    co_await Wait::Seconds(Step);
    if (TopGuy)
        TopGuy->Show();
    for (auto* line : group->Details) {
        co_await Wait::Seconds(Step);
        line->Show();
    }
    co_await Wait::Seconds(Step);
    inRoutine = false;
}

Routine MainFeedbackWindow::ReturnToMain() {
    inRoutine = true;
    if (Controller)
        Controller->ShowHide(0, 1);
    // Both groups are walked, as the open page is not stored. Hidden lines ignore Hide but still
    // cost a Step, so two groups of three lines take about 0.6 s here.
    for (auto* group : {Professionalism, WellBeing})
        if (group)
            for (auto* line : group->Details) {
                co_await Wait::Seconds(Step);
                line->Hide();
            }
    co_await Wait::Seconds(Step);
    if (TopGuy)
        TopGuy->Hide();
    co_await Wait::Seconds(Step);
    if (Professionalism)
        Professionalism->Show();
    co_await Wait::Seconds(Step);
    if (WellBeing)
        WellBeing->Show();
    co_await Wait::Seconds(Step);
    if (Summary)
        Summary->SetAlpha(1);
    inRoutine = false;
}

void DetailsButton::Awake() {
    auto* button = gameObject().GetComponent<eui::Button>();
    if (!button)
        button = &gameObject().AddComponent<eui::Button>();
    // Window and ToShow are read at the press, so they can be assigned after Awake.
    button->OnClick([this] {
        if (Window)
            Window->Show(ToShow);
    });
}

} // namespace weekwise::frontend
