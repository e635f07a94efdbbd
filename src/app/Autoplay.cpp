#include "app/Autoplay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/storage/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/TestDriver.h"
#include "engine/ui/Widget.h"
#include "game/content/ActionData.h"
#include "game/content/ContentHooks.h"
#include "game/content/ContentStore.h"
#include "game/content/PlaceData.h"
#include "game/content/Dialogs.h"
#include "game/content/Evaluate.h"
#include "game/events/StandardEvents.h"
#include "game/minigame/DraggableItem.h"
#include "game/platform/EventManagerBase.h"
#include "game/platform/GameIdentifiers.h"
#include "game/ui/dialogs/ActionButton.h"
#include "game/ui/dialogs/ChoiceButton.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/world/DayEnum.h"
#include "game/world/Locations.h"
#include "game/world/ThePlayer.h"
#include "game/world/TheWorld.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <vector>

namespace weekwise::app {

namespace eui = engine::ui;
using content::ActionButtonData;
using ButtonType = content::ActionButtonData::ButtonType;
using world::Locations;
using world::StatType;
using world::TheWorld;

// --- hit counts ---

HitCounter::HitCounter(HitCounts& hits) : hits_(hits) {
    content::ContentHooks::Current().Reached = [this](const content::Record& record) {
        if (!record.Path().empty())
            ++hits_[record.Path()];
    };
}

HitCounter::~HitCounter() {
    content::ContentHooks::Current().Reached = nullptr;
}

bool WriteHitCounts(const HitCounts& hits, const std::filesystem::path& file) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [path, count] : hits)
        j[path] = count;
    return static_cast<bool>(engine::WriteFileAtomic(file, j.dump(2) + "\n"));
}

namespace {

constexpr int StuckFrames = 5 * 60;           // no enabled button and the clock still
constexpr int DialogStuckFrames = 20 * 60;    // a dialog showing that nothing closes
constexpr int LoopFrames = 240 * 60;          // taps, but the clock still: going round in circles
constexpr int WeekFrameLimit = 90 * 60 * 60;  // ninety minutes of frame time: something is wrong

// The place each scheduled happening is at, by the flag that is on while it is due.
const std::map<std::string, Locations, std::less<>> DueAt = {
    {"ShiftNow", Locations::Work},         {"CoverNow", Locations::Work},
    {"InterviewNow", Locations::TheInterview}, {"SamAtCoffee", Locations::COFFEE},
    {"WorkshopOn", Locations::Library},    {"MallSaleOn", Locations::Mall},
    {"ConcertTonight", Locations::Concert},
};
// The flag the same happening sets once the player has done it.
const std::map<std::string, std::string, std::less<>> DoneBy = {
    {"ShiftNow", "GoToWork"},          {"CoverNow", "CoveredShift"},
    {"InterviewNow", "InterviewDone"}, {"SamAtCoffee", "MetSamForCoffee"},
    {"WorkshopOn", "WentToWorkshop"},  {"MallSaleOn", "WentToSale"},
    {"ConcertTonight", "WentToConcert"},
};

bool IsHome(Locations place) {
    return place == Locations::Bedroom || place == Locations::Bathroom ||
           place == Locations::Kitchen || place == Locations::LivingRoom;
}

std::string Pad(std::string text, std::size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string OneLine(const std::string& text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

bool FlagsHold(const std::string& flags, std::string_view name) {
    return flags.find(name) != std::string::npos;
}

// The action a button would perform, as far as can be told without performing it: a
// fall-through's choice now (its test has no side effects), a random pick's next entry.
content::ActionPtr Effective(const content::ActionPtr& action) {
    if (auto fall = std::dynamic_pointer_cast<content::ActionFallThrough>(action))
        if (auto chosen = fall->GetData())
            return chosen;
    if (auto pick = std::dynamic_pointer_cast<content::RandomAction>(action)) {
        if (pick->_actionsBuilt && !pick->_actions.empty())
            return pick->_actions.front();
        if (!pick->Actions.empty())
            return pick->Actions.front();
        return pick->LastAction ? pick->LastAction : action;
    }
    return action;
}

class Bot {
public:
    Bot(eui::TestDriver& driver, std::uint64_t seed, std::ostream& out)
        : driver_(driver), engine_(driver.GetEngine()), random_(seed * 7919 + 17), out_(out) {
        // Some weeks the bot forgets the concert, as people do.
        skipsConcert_ = random_.Value() < 0.12f;
        // And some weeks it does not care much for the job.
        skipsWork_ = random_.Value() < 0.12f;
        // Each week has a statistic the bot cares for most.
        favourite_ = random_.Range(0, world::StatTypeCount);
        // And a temperament: careless weeks follow their whims and forget the alarm, diligent
        // ones plan ahead and mind every statistic; some weeks one statistic is not on the
        // bot's mind at all.
        const float temper = random_.Value();
        care_ = temper < 0.25f ? Care::Careless : temper < 0.6f ? Care::Casual : Care::Diligent;
        if (random_.Value() < 0.6f && care_ != Care::Diligent) {
            neglected_ = random_.Range(0, world::StatTypeCount - 1);
            if (neglected_ >= favourite_)
                ++neglected_;
        }
        readsMessages_ = care_ != Care::Careless;
    }

    AutoplayResult Run();

private:
    // One look at the screen and at most one tap or drag; false when nothing could be done.
    bool Step();
    bool AtFeedback() const { return engine_.ActiveScene() == "Feedback"; }
    AutoplayResult Finish();

    std::vector<eui::Widget*> Ready(const std::vector<eui::Widget*>& widgets) const;
    bool ReadyWidget(eui::Widget* w) const;
    void Tap(eui::Widget& w);
    void Settle(int frames) { driver_.RunFrames(frames); }
    // What can be touched on the screen now, as one text.
    // With sizes, a button still growing in counts as a change.
    std::string Signature(bool sizes = true) const;

    // The places and the scheduled happenings the bot heads for.
    std::optional<Locations> Goal() const;
    bool NeedsSleep() const;
    // Whether a happening at the bot's place is on now (not just coming up).
    bool DueHere() const;
    bool NeedsFood() const;

    // The dialog window's and the phone's buttons.
    bool ActOnButtons();
    double Score(const ActionButtonData& data) const;
    // What an action's statistic changes are worth to the bot now, chance left out.
    double Lift(const content::ActionData& action) const;
    // The most a place's choices (and their menus) would lift now, for picking where to go.
    double Appeal(Locations place) const;
    double Appeal(const content::DialogPtr& dialog, int depth) const;
    bool Ready(const content::ActionData& action) const;
    bool LeadsTo(const content::DialogPtr& dialog, Locations place, int depth = 0) const;
    bool TravelButton(const ActionButtonData& data, Locations place, int depth = 0) const;
    // Whether a choice's dialog holds an action, not cooling down and affordable, that sets
    // `flag` (any action for an empty flag).
    bool Offers(const content::DialogPtr& dialog, std::string_view flag, int depth = 0) const;
    // The place's own buttons: choices, doors, going out.
    bool ActOnPlace();
    // The work shift: its panels' buttons and the drags of orders, food and bills.
    bool ActOnShift();
    bool TapAnyButton(const std::set<std::string>& avoid, std::string_view within = {});

    void WriteLine(const std::string& action);
    std::string Place() const;
    std::string Ending() const;
    // What the screen shows and takes a touch, for a stuck run's report.
    void PrintScreen();

    eui::TestDriver& driver_;
    engine::Engine& engine_;
    mutable engine::Random random_;
    std::ostream& out_;
    HitCounts lastReached_;
    std::string lastAction_;
    content::ActionPtr tapped_;
    bool doneShown_ = false;
    int actions_ = 0;
    std::map<std::string, int> triedChoices_;
    std::optional<Locations> trip_; // where the travel menus are taking the bot
    std::set<const content::ChoiceDialogData*> openedMenus_;
    std::map<const content::ChoiceDialogData*, int> menuVisits_; // arrivals since the last thing done
    const content::ChoiceDialogData* lastMenu_ = nullptr; // since the last thing done // choice dialogs left without an action, by title
    enum class Care { Careless, Casual, Diligent };
    // How long before a happening the bot sets off for it.
    int LeadMinutes() const { return care_ == Care::Diligent ? 150 : care_ == Care::Careless ? 60 : 120; }
    bool skipsConcert_ = false;
    bool skipsWork_ = false;
    int favourite_ = 0;
    int neglected_ = -1;
    bool readsMessages_ = true;
    int listWaits_ = 0;
    int messagesAfter_ = 0; // no missed calls are opened before this many actions
    Care care_ = Care::Casual;
    int idleFrames_ = 0;
    int tapsAtGoal_ = 0;
    std::int32_t ignoreGoalsUntil_ = -1;
    int stillFrames_ = 0;
    int unanswered_ = 0; // taps in a row that changed nothing on the screen
    int tapsSinceAction_ = 0;
    int dialogFrames_ = 0;
    std::int32_t lastMinutes_ = -1;
    std::deque<const content::ActionData*> performed_; // actions reached, not yet shown done
    bool trace_ = std::getenv("WEEKWISE_AUTOPLAY_TRACE") != nullptr;
};

bool Bot::ReadyWidget(eui::Widget* w) const {
    if (!w || !driver_.Shown(*w) || !eui::TestDriver::Enabled(*w) || !driver_.Hittable(*w))
        return false;
    const auto r = w->WorldRect();
    return r.Width() > 8 && r.Height() > 8;
}

std::vector<eui::Widget*> Bot::Ready(const std::vector<eui::Widget*>& widgets) const {
    std::vector<eui::Widget*> out;
    for (auto* w : widgets)
        if (ReadyWidget(w))
            out.push_back(w);
    return out;
}

void Bot::Tap(eui::Widget& w) {
    if (trace_)
    {
        std::string caption;
        if (auto* label = w.gameObject().GetComponentInChildren<eui::Label>())
            caption = label->Text();
        std::fprintf(stderr, "%llu tap %s \"%s\" %s %s\n",
                     static_cast<unsigned long long>(engine_.time().FrameCount()),
                     w.gameObject().Path().c_str(), OneLine(caption).c_str(),
                     Goal() ? std::string(world::ToString(*Goal())).c_str() : "-",
                     Place().c_str());
    }
    const std::string before = Signature(false);
    ++tapsSinceAction_;
    driver_.TapAt(w.WorldRect().Center());
    // A tap is answered by a change on the screen (a dialog opening, a button going); the
    // next look waits for it, so that a fading screen is not tapped again.
    bool answered = false;
    for (int i = 0; i < 30 && !answered; ++i) {
        Settle(3);
        answered = Signature(false) != before;
    }
    unanswered_ = answered ? 0 : unanswered_ + 1;
}

std::string Bot::Signature(bool sizes) const {
    std::string out;
    // A dialog fading in or out is still moving.
    if (sizes)
        for (const char* panel : {"UI/DialogWindow/Panel", "UI/PhoneWindow"})
            if (auto* w = driver_.FindWidget(panel))
                out += std::to_string(static_cast<int>(w->FinalAlpha() * 20)) + ";";
    // So is its content (a laptop, a wardrobe) fading in between the buttons going and coming.
    if (sizes)
        if (auto* window = ui::StateActions::Window())
            if (auto* content = window->SpecialInstance())
                out += std::to_string(static_cast<int>(content->FinalAlpha() * 20)) + ";";
    for (const auto& item : driver_.Screen())
        if (item.hittable) {
            out += item.path;
            out += item.text;
            out += item.enabled ? '1' : '0';
            if (sizes)
                out += std::to_string(static_cast<int>(item.rect.Width()));
            out += '|';
        }
    return out;
}

std::optional<Locations> Bot::Goal() const {
    if (TheWorld::Now().RunningMinutes() < ignoreGoalsUntil_)
        return std::nullopt;
    for (const auto& [flag, place] : DueAt) {
        const auto* value = TheWorld::PeekState(flag);
        const bool on = value && std::get_if<bool>(value) && *std::get_if<bool>(value);
        if ((flag == "ConcertTonight" && skipsConcert_) ||
            ((flag == "ShiftNow" || flag == "CoverNow") && skipsWork_))
            continue;
        if (on && !TheWorld::HasState(DoneBy.at(flag)) &&
            !(place == Locations::Work && TheWorld::HasState("MissedToday")))
            return place;
    }
    // The calendar: what starts within the next two hours is set off for now.
    if (auto* scheduler = events::StandardEvents::instance()) {
        const int now = TheWorld::Now().GetTimeOfDay();
        for (const auto& e : scheduler->ScheduledEvents()) {
            const auto at = DueAt.find(e->ActionAvailableName);
            if (at == DueAt.end() || !e->TriggersToday() || TheWorld::HasState(e->TriggerName) ||
                (e->ActionAvailableName == "ConcertTonight" && skipsConcert_) ||
                (e->ActionAvailableName == "ShiftNow" && skipsWork_))
                continue;
            const int start = e->StartTime().GetTimeOfDay();
            // Once there, the happening's own flag takes over when it starts; the restaurant
            // and the venue are where the bot waits (each has a way to pass the time).
            if (start > now && start - now <= LeadMinutes() &&
                (TheWorld::Location() != at->second || at->second == Locations::Work ||
                 at->second == Locations::Concert))
                return at->second;
        }
    }
    if (NeedsSleep())
        return Locations::Bedroom;
    return std::nullopt;
}

bool Bot::DueHere() const {
    for (const auto& [flag, place] : DueAt)
        if (place == TheWorld::Location() && TheWorld::GetState<bool>(flag) &&
            !TheWorld::HasState(DoneBy.at(flag)))
            return true;
    return false;
}

bool Bot::NeedsSleep() const {
    const int hour = TheWorld::Now().GetTimeOfDay() / 60;
    return hour >= 22 || hour < 4;
}

bool Bot::NeedsFood() const {
    // A careless week eats when it remembers; the others also eat before the night.
    const int since = std::abs(TheWorld::MinutesSinceAte());
    if (care_ == Care::Careless)
        return since > 8 * 60;
    return since > 5 * 60 || (TheWorld::Now().GetTimeOfDay() >= 19 * 60 && since > 3 * 60);
}

// What an action does for the bot: the statistics it lifts, weighted towards the weakest one,
// its needs (sleep, food, the happening that is due), its price, and some chance.
double Bot::Score(const ActionButtonData& data) const {
    const content::ActionPtr action = Effective(data.Action);
    const double whim = care_ == Care::Careless ? 40 : care_ == Care::Diligent ? 5 : 10;
    double score = whim * random_.Value();
    if (!action)
        return score;
    score += Lift(*action);
    const std::string& flags = action->FinishedFlagToSet;
    const bool sleeps = FlagsHold(flags, "Slept");
    if (sleeps)
        score += NeedsSleep() ? 400 : -400;
    // Sleeping in costs the morning: the alarm first.
    if (sleeps && !TheWorld::GetState<bool>("AlarmClock.IsSet") && NeedsSleep()) {
        if (care_ == Care::Careless)
            score -= TheWorld::Now().GetTimeOfDay() >= 20 * 60 ? 250 + 200 * random_.Value() : 0;
        else
            score -= 600;
    }
    if (FlagsHold(flags, "Eaten") && NeedsFood())
        score += 120;
    if (FlagsHold(flags, "AlarmClock.IsSet") && NeedsSleep())
        score += 150 * random_.Value() + 60;
    for (const auto& [due, done] : DoneBy)
        if (FlagsHold(flags, done) && TheWorld::HasState(due))
            score += 500;
    if (action->isMinigameAction && TheWorld::HasState("ShiftNow"))
        score += 500;
    const float cost = action->CostParsed().TotalTransaction();
    const float cash = TheWorld::Money()->Cash();
    if (cost > 0)
        score -= cost * (cash < 40 ? 4.0 : 1.2);
    // Long actions late in the day crowd out the night.
    const int minutes = action->DurationParsed().TotalMinutes();
    if (!sleeps && minutes > 180)
        score -= 40;
    if (!sleeps && minutes >= 60 && NeedsSleep() && care_ != Care::Careless)
        score -= 80;
    // Doing the same thing again is less attractive.
    if (auto it = lastReached_.find(action->Path()); it != lastReached_.end())
        score -= 12.0 * it->second;
    return score;
}

double Bot::Lift(const content::ActionData& action) const {
    std::array<int, world::StatTypeCount> stats{};
    int weakest = -1;
    for (int i = 0; i < world::StatTypeCount; ++i) {
        stats[static_cast<std::size_t>(i)] = world::ThePlayer::GetStat(static_cast<StatType>(i));
        if (i != neglected_ && (weakest < 0 || stats[static_cast<std::size_t>(i)] <
                                                   stats[static_cast<std::size_t>(weakest)]))
            weakest = i;
    }
    const double lift = care_ == Care::Diligent ? 4.0 : care_ == Care::Careless ? 1.5 : 3.0;
    // A diligent week also minds the two runners-up after the weakest.
    std::array<int, world::StatTypeCount> order{};
    for (int i = 0; i < world::StatTypeCount; ++i)
        order[static_cast<std::size_t>(i)] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return stats[static_cast<std::size_t>(a)] < stats[static_cast<std::size_t>(b)];
    });
    const auto rankWeight = [&](int i) {
        if (care_ != Care::Diligent || i == weakest)
            return i == weakest ? lift : 1.0;
        int rank = 0;
        for (int r = 0; r < world::StatTypeCount; ++r)
            if (order[static_cast<std::size_t>(r)] == i)
                rank = r;
        return rank <= 2 ? 2.0 : 1.0;
    };
    double sum = 0;
    for (const auto& change : action.StatChanges) {
        const int i = static_cast<int>(change.Type);
        // A statistic out of mind: its gains do not tempt, its losses do not deter.
        if (i == neglected_)
            continue;
        // A diligent week wastes no time on a statistic already at its top star.
        if (care_ == Care::Diligent && change.Amount > 0 && stats[static_cast<std::size_t>(i)] >= 990)
            continue;
        const double room = (1000.0 - stats[static_cast<std::size_t>(i)]) / 1000.0;
        const double weight = rankWeight(i) * (i == favourite_ ? 2.5 : 1.0) * (0.5 + room);
        sum += change.Amount * weight / 4.0;
    }
    return sum;
}

bool Bot::Ready(const content::ActionData& action) const {
    return action.CostParsed().TotalTransaction() <= TheWorld::Money()->Cash() &&
           !(action.CoolDown && TheWorld::Now().RunningMinutes() -
                                        action.lastUsedTime.RunningMinutes() <
                                    content::EvalSpan(action.CoolDown).TotalMinutes());
}

double Bot::Appeal(const content::DialogPtr& dialog, int depth) const {
    double best = 0;
    if (!dialog || depth > 2)
        return best;
    for (const auto& b : dialog->GetActiveButtons()) {
        if (!b)
            continue;
        if (b->Type == ButtonType::Execute && b->Action)
            if (const content::ActionPtr action = Effective(b->Action); action && Ready(*action))
                best = std::max(best, Lift(*action));
        if (b->Type == ButtonType::ChangeTask)
            best = std::max(best, Appeal(b->OtherTaskToDo, depth + 1));
    }
    return best;
}

double Bot::Appeal(Locations place) const {
    const auto data = content::Store().Get<content::PlaceData>(content::PlacePath(place));
    double best = 0;
    if (!data)
        return best;
    for (const auto& anchor : data->Choices)
        if (anchor.Choice && (content::IsEmpty(anchor.Choice->Predicate) ||
                              content::EvalTruth(anchor.Choice->Predicate)))
            best = std::max(best, Appeal(anchor.Choice->DialogWindow, 0));
    return best;
}

bool Bot::Offers(const content::DialogPtr& dialog, std::string_view flag, int depth) const {
    if (!dialog || depth > 2)
        return false;
    for (const auto& b : dialog->GetActiveButtons()) {
        if (!b)
            continue;
        if (b->Type == ButtonType::Execute && b->Action) {
            const content::ActionPtr action = Effective(b->Action);
            if (action && (flag.empty() || FlagsHold(action->FinishedFlagToSet, flag)) &&
                action->CostParsed().TotalTransaction() <= TheWorld::Money()->Cash() &&
                !(action->CoolDown && TheWorld::Now().RunningMinutes() -
                                              action->lastUsedTime.RunningMinutes() <
                                          content::EvalSpan(action->CoolDown).TotalMinutes()))
                return true;
        }
        if (b->Type == ButtonType::ChangeTask && Offers(b->OtherTaskToDo, flag, depth + 1))
            return true;
    }
    return false;
}

bool Bot::TravelButton(const ActionButtonData& data, Locations place, int depth) const {
    if (data.Type == ButtonType::Travel)
        return data.Location == place || (IsHome(place) && IsHome(data.Location));
    if (data.Type == ButtonType::ChangeTask && data.OtherTaskToDo)
        return LeadsTo(data.OtherTaskToDo, place, depth + 1);
    return false;
}

bool Bot::LeadsTo(const content::DialogPtr& dialog, Locations place, int depth) const {
    if (!dialog || depth > 4 || openedMenus_.count(dialog.get()))
        return false;
    for (const auto& b : dialog->GetActiveButtons())
        if (b && TravelButton(*b, place, depth))
            return true;
    return false;
}

std::string Bot::Place() const {
    const std::string& scene = engine_.ActiveScene();
    if (world::ParseLocation(scene))
        return scene;
    return std::string(world::ToString(TheWorld::Location()));
}

void Bot::WriteLine(const std::string& action) {
    const world::ClockTime now = TheWorld::Now();
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", now.GetTimeOfDay() / 60, now.GetTimeOfDay() % 60);
    std::ostringstream line;
    line << world::ToString(now.Day()) << " " << time << " "
         << Pad(Place(), 12) << " "
         << Pad(action, 40) << " $" << static_cast<int>(std::lround(TheWorld::Money()->Cash()));
    for (int i = 0; i < world::StatTypeCount; ++i)
        line << " " << world::ToString(static_cast<StatType>(i)).substr(0, 3) << "="
             << world::ThePlayer::GetStat(static_cast<StatType>(i));
    out_ << line.str() << "\n";
    ++actions_;
    tapsSinceAction_ = 0;
}

bool Bot::ActOnButtons() {
    struct Slot {
        ui::ActionButton* button;
        eui::Widget* widget;
        bool inWindow;
    };
    std::vector<Slot> slots;
    for (auto* b : engine_.FindComponents<ui::ActionButton>()) {
        if (trace_ && b->Visible()) {
            auto* w = b->gameObject().GetComponent<eui::Widget>();
            std::fprintf(stderr, "  slot %s type %d enabled %d ready %d shown %d hit %d\n",
                         b->gameObject().Path().c_str(),
                         b->Data() ? static_cast<int>(b->Data()->Type) : -1, b->Enabled(),
                         ReadyWidget(w), w && driver_.Shown(*w), w && driver_.Hittable(*w));
        }
        if (!b->Visible())
            continue;
        auto* w = b->gameObject().GetComponent<eui::Widget>();
        if (!ReadyWidget(w))
            continue;
        const std::string path = b->gameObject().Path();
        slots.push_back({b, w, path.rfind("UI/DialogWindow", 0) == 0});
    }
    auto* window = ui::StateActions::Window();
    if (slots.empty()) {
        doneShown_ = false;
        // A dialog between two menus shows no buttons for a moment: what was seen still counts.
        if (!window || !window->Showing) {
            trip_.reset();
            openedMenus_.clear();
            menuVisits_.clear();
        }
        return false;
    }
    // A finished action: its line, then Done.
    for (const Slot& s : slots) {
        const bool done = s.button->Done && driver_.Shown(*s.button->Done);
        if (!done)
            continue;
        if (s.inWindow && !doneShown_) {
            doneShown_ = true;
            std::string title;
            if (auto* t = driver_.FindWidget("UI/DialogWindow/Panel/Title"))
                if (auto* label = t->gameObject().GetComponent<eui::Label>())
                    title = label->Text();
            // The action whose result the window shows: its finished title is on screen.
            std::string name = "\"" + OneLine(title) + "\"";
            for (auto it = performed_.rbegin(); it != performed_.rend(); ++it)
                if ((*it)->FinishedTitleParsed().value_or("") == title) {
                    name = (*it)->Path();
                    performed_.erase(performed_.begin(), it.base());
                    break;
                }
            WriteLine(name);
            tapsAtGoal_ = 0;
        }
        Tap(*s.widget);
        return true;
    }
    doneShown_ = false;
    // The missed calls' list: one of them is read (its offer is answered on the phone).
    if (auto* title = driver_.FindWidget("UI/DialogWindow/Panel/Title")) {
        auto* label = title->gameObject().GetComponent<eui::Label>();
        if (label && label->Text() == "CHECK MESSAGES") {
            std::vector<eui::Widget*> entries;
            for (auto* b : engine_.FindComponents<eui::Button>())
                if (b->gameObject().Name() == "MessageEntry" && b->Interactable())
                    if (auto* w = b->gameObject().GetComponent<eui::Widget>(); ReadyWidget(w))
                        entries.push_back(w);
            if (!entries.empty() && readsMessages_) {
                // One call back, then something else before the next.
                listWaits_ = 0;
                messagesAfter_ = actions_ + 2;
                Tap(*entries[static_cast<std::size_t>(
                    random_.Range(0, static_cast<int>(entries.size())))]);
                return true;
            }
            // The list comes in after the window's buttons: it is waited for a moment, and
            // an empty one is not opened again until something has been done.
            if (readsMessages_ && ++listWaits_ < 8) {
                Settle(10);
                return true;
            }
            listWaits_ = 0;
            messagesAfter_ = actions_ + 2;
        }
    }
    // The menu on screen counts as seen: a way back to it is not a way forward.
    // A Close that returns to the menu before can send the bot between two menus for ever: a
    // menu come back to again and again is closed.
    int visits = 0;
    if (window && window->_currentChoice) {
        openedMenus_.insert(window->_currentChoice.get());
        if (window->_currentChoice.get() != lastMenu_)
            ++menuVisits_[window->_currentChoice.get()];
        lastMenu_ = window->_currentChoice.get();
        visits = menuVisits_[window->_currentChoice.get()];
    } else {
        lastMenu_ = nullptr;
    }
    const auto goal = Goal() ? Goal() : trip_;
    const Locations here = TheWorld::Location();
    const bool there = goal && (*goal == here || (IsHome(*goal) && IsHome(here)));
    bool anyLeads = false, anyWays = false;
    for (const Slot& s : slots) {
        if (goal && s.button->Data() && s.button->Enabled() && TravelButton(*s.button->Data(), *goal))
            anyLeads = true;
        if (s.button->Data() && (s.button->Data()->Type == ButtonType::Travel ||
                                 s.button->Data()->Type == ButtonType::ChangeTask))
            anyWays = true;
    }
    // Choose among the rest.
    Slot* best = nullptr;
    double bestScore = -1e9;
    for (Slot& s : slots) {
        const auto& data = s.button->Data();
        if (!data || !s.button->Enabled())
            continue;
        double score = 0;
        switch (data->Type) {
        case ButtonType::Execute:
            score = Score(*data);
            break;
        case ButtonType::Yes:
            score = 40 + 40 * random_.Value();
            break;
        case ButtonType::No:
            score = 10 + 40 * random_.Value();
            break;
        case ButtonType::ChangeTask:
        case ButtonType::Travel:
            if (goal && TravelButton(*data, *goal))
                score = 300 + 20 * random_.Value();
            else if (data->Type == ButtonType::Travel)
                score = goal ? 10 * random_.Value() : 40 + 20 * random_.Value();
            else
                score = 5 + 25 * random_.Value() - 8.0 * static_cast<double>(openedMenus_.size());
            // Menus lead to menus: one seen since the last thing done is not opened again.
            if (data->Type == ButtonType::ChangeTask && data->OtherTaskToDo &&
                openedMenus_.count(data->OtherTaskToDo.get()))
                score -= 400;
            if (data->Type == ButtonType::Travel && data->TravelMode == world::TravelType::Bus &&
                TheWorld::Money()->Cash() < 10)
                score -= 20;
            break;
        case ButtonType::Cancel:
        case ButtonType::Back:
            // Opening a choice only to close it again is time lost: something is done, unless
            // everything on offer is poor.
            score = -30 + 6 * random_.Value();
            if (goal && !there && !anyLeads)
                score += 100;
            score += 6.0 * static_cast<double>(openedMenus_.size());
            if (visits > 2)
                score += 500;
            break;
        case ButtonType::Done:
            score = 1000;
            break;
        case ButtonType::ShowMessages:
        case ButtonType::ShowPhone:
            // Missed calls are called back, now and then; careless weeks let them wait.
            if (!readsMessages_ || actions_ < messagesAfter_)
                continue;
            score = 150 + 20 * random_.Value();
            break;
        case ButtonType::OnCooldown:
        case ButtonType::WebLink:
            continue;
        }
        if (score > bestScore) {
            bestScore = score;
            best = &s;
        }
    }
    if (!best)
        return false;
    const auto& data = best->button->Data();
    if (data->Type == ButtonType::Execute && data->Action)
        triedChoices_.clear();
    if (data->Type == ButtonType::Travel)
        trip_.reset();
    // A way out that leads nowhere near the goal: the goal waits half an hour. Already there,
    // the bot just waits.
    if (goal && !there && !anyLeads && anyWays &&
        (data->Type == ButtonType::Cancel || data->Type == ButtonType::Back) &&
        !openedMenus_.empty()) {
        ignoreGoalsUntil_ = TheWorld::Now().RunningMinutes() + 30;
        trip_.reset();
    }
    if (data->Type == ButtonType::ChangeTask && data->OtherTaskToDo)
        openedMenus_.insert(data->OtherTaskToDo.get());
    else if (data->Type != ButtonType::Cancel && data->Type != ButtonType::Back) {
        openedMenus_.clear();
        menuVisits_.clear();
        lastMenu_ = nullptr;
    }
    Tap(*best->widget);
    // At the place it was heading for with nothing there to do: it stops heading there a while.
    if (const auto g = Goal(); g && *g == TheWorld::Location() && DueHere() && ++tapsAtGoal_ > 30) {
        ignoreGoalsUntil_ = TheWorld::Now().RunningMinutes() + 60;
        tapsAtGoal_ = 0;
    }
    return true;
}

bool Bot::ActOnPlace() {
    struct Option {
        eui::Widget* widget;
        double weight;
    };
    std::vector<Option> options;
    eui::Widget* goOut = nullptr;
    const auto goal = Goal();
    const Locations here = TheWorld::Location();
    for (auto* c : engine_.FindComponents<ui::ChoiceButton>()) {
        auto* w = c->gameObject().GetComponent<eui::Widget>();
        if (!ReadyWidget(w))
            continue;
        const std::string key = c->gameObject().Path();
        const int tried = triedChoices_.count(key) ? triedChoices_[key] : 0;
        double weight = 4.0;
        if (goal && *goal == here)
            weight *= 4;
        // What the player came for: the due happening, food when hungry, the alarm and then
        // the bed at night.
        const auto& dialog = c->Dialog();
        for (const auto& [due, done] : DoneBy)
            if (TheWorld::HasState(due) && Offers(dialog, done))
                weight += 200;
        if (NeedsFood() && Offers(dialog, "Eaten"))
            weight += 30;
        if (NeedsSleep()) {
            const bool alarmSet = TheWorld::GetState<bool>("AlarmClock.IsSet");
            if (!alarmSet && Offers(dialog, "AlarmClock.IsSet"))
                weight += 60;
            if (alarmSet && Offers(dialog, "Slept"))
                weight += 60;
        }
        // A choice whose every action is cooling down or too dear is seldom worth opening.
        if (!Offers(dialog, ""))
            weight *= 0.1;
        weight /= 1 + 3 * tried;
        options.push_back({w, weight});
    }
    for (auto* d : engine_.FindComponents<ui::ChangePlacesButton>()) {
        auto* w = d->gameObject().GetComponent<eui::Widget>();
        if (!ReadyWidget(w))
            continue;
        const std::string anchor = d->gameObject().Parent() ? d->gameObject().Parent()->Name() : "";
        const auto to = world::ParseLocation(anchor.substr(anchor.find('_') + 1));
        double weight = 1.0;
        // A mindful week looks ahead: a room with something worth doing draws it in.
        if (to && care_ != Care::Careless)
            weight += std::min(30.0, Appeal(*to) / 8.0);
        if (to && *to == Locations::Kitchen && NeedsFood())
            weight = 40;
        if (goal && to && *to == *goal && *goal != here)
            weight = 1000;
        else if (goal && *goal == here)
            weight = 0.05;
        options.push_back({w, weight});
    }
    if (auto* out = driver_.FindWidget("UI/BottomButtons/Travel"); ReadyWidget(out)) {
        // Many taps and nothing done: out of the door.
        double weight = tapsSinceAction_ > 40 ? 500 : 1.2;
        if (goal && *goal != here && !(IsHome(*goal) && IsHome(here)))
            weight = 1000;
        else if (goal && (*goal == here || (IsHome(*goal) && IsHome(here))))
            weight = 0.05;
        options.push_back({out, weight});
        goOut = out;
    }
    if (options.empty())
        return false;
    double total = 0;
    for (const auto& o : options)
        total += o.weight;
    double pick = random_.Value() * total;
    for (const auto& o : options) {
        pick -= o.weight;
        if (pick <= 0 || &o == &options.back()) {
            const std::string path = o.widget->gameObject().Path();
            if (path.find("ChoiceButton_") != std::string::npos)
                ++triedChoices_[path];
            const std::string scene = engine_.ActiveScene();
            if (o.widget == goOut) {
                // Out of the door with somewhere in mind.
                static const std::array<Locations, 9> town = {
                    Locations::Outside, Locations::Work, Locations::Library, Locations::COFFEE,
                    Locations::FastFood, Locations::GroceryStore, Locations::Mall,
                    Locations::FriendHouse, Locations::LivingRoom};
                trip_ = goal ? *goal : town[static_cast<std::size_t>(random_.Range(0, 9))];
                // A mindful week goes where there is most to gain, mostly.
                if (!goal && care_ != Care::Careless && random_.Value() < 0.6f) {
                    double best = -1;
                    for (const Locations place : town)
                        if (const double appeal = Appeal(place) + 10 * random_.Value(); appeal > best) {
                            best = appeal;
                            trip_ = place;
                        }
                }
                if (trip_ == here || (IsHome(*trip_) && IsHome(here)))
                    trip_ = Locations::Outside;
            }
            Tap(*o.widget);
            if (path.find("ChangePlacesButton") != std::string::npos)
                driver_.RunUntilSeconds([&] { return engine_.ActiveScene() != scene; }, 3);
            return true;
        }
    }
    return false;
}

bool Bot::ActOnShift() {
    std::vector<minigame::DraggableItem*> items;
    for (auto* item : engine_.FindComponents<minigame::DraggableItem>()) {
        auto* w = item->gameObject().GetComponent<eui::Widget>();
        if (trace_) {
            int shownGoals = 0;
            for (const auto& g : item->Goals())
                shownGoals += g.get() && driver_.Shown(*g.get());
            std::fprintf(stderr, "  item %s interact %d shown %d goals %zu shown %d\n",
                         item->gameObject().Path().c_str(), item->interact, w && driver_.Shown(*w),
                         item->Goals().size(), shownGoals);
        }
        if (!item->interact || !w || !driver_.Shown(*w) || !driver_.Hittable(*w) ||
            item->Dragging() || item->Returning())
            continue;
        bool goalShown = false;
        for (const auto& g : item->Goals())
            if (g.get() && driver_.Shown(*g.get()))
                goalShown = true;
        if (goalShown)
            items.push_back(item);
    }
    if (items.empty())
        return false;
    auto* item = items[static_cast<std::size_t>(random_.Range(0, static_cast<int>(items.size())))];
    std::vector<eui::Widget*> goals;
    for (const auto& g : item->Goals())
        if (g.get() && driver_.Shown(*g.get()))
            goals.push_back(g.get());
    auto* goal = goals[static_cast<std::size_t>(random_.Range(0, static_cast<int>(goals.size())))];
    auto* from = item->gameObject().GetComponent<eui::Widget>();
    if (trace_)
        std::fprintf(stderr, "%llu drag %s to %s\n",
                     static_cast<unsigned long long>(engine_.time().FrameCount()),
                     item->gameObject().Path().c_str(), goal->gameObject().Path().c_str());
    driver_.DragPoints(from->WorldRect().Center(), goal->WorldRect().Center(), 8);
    Settle(6);
    return true;
}

// Any other button the screen offers (a shift's panels, the feedback's pages), by chance.
bool Bot::TapAnyButton(const std::set<std::string>& avoid, std::string_view within) {
    std::vector<eui::Widget*> buttons;
    for (auto* b : engine_.FindComponents<eui::Button>()) {
        if (!b->Interactable())
            continue;
        const std::string name = b->gameObject().Name();
        if (avoid.count(name))
            continue;
        const std::string path = b->gameObject().Path();
        if (!within.empty() && path.find(within) == std::string::npos)
            continue;
        if (path.find("TopBar") != std::string::npos || path.find("Options") != std::string::npos ||
            path.find("FeedbackWindow") != std::string::npos)
            continue;
        auto* w = b->gameObject().GetComponent<eui::Widget>();
        if (ReadyWidget(w))
            buttons.push_back(w);
    }
    if (buttons.empty())
        return false;
    Tap(*buttons[static_cast<std::size_t>(random_.Range(0, static_cast<int>(buttons.size())))]);
    return true;
}

bool Bot::Step() {
    if (AtFeedback())
        return false;
    // A screen still moving (slots popping in one after another) is looked at once it rests.
    std::string before = Signature();
    for (int i = 0, same = 0; i < 30 && same < 2; ++i) {
        Settle(5);
        std::string now = Signature();
        same = now == before ? same + 1 : 0;
        before = std::move(now);
    }
    if (AtFeedback())
        return false;
    // The shift covers the screen: only its own drags and panels.
    if (auto* shift = engine_.Find("WorkShift"); shift && shift->ActiveInHierarchy())
        return TapAnyButton({"Pause", "HowTo", "Back"}, "Panel/") || ActOnShift() ||
               TapAnyButton({"Pause", "HowTo"}, "WorkShift/");
    // Taps that nothing answers: put the phone down, or close the dialog.
    if (unanswered_ >= 2) {
        for (const char* away : {"UI/PhoneWindow/PutDown", "UI/PhoneWindow/Conversation/Header/Back"})
            if (auto* w = driver_.FindWidget(away); ReadyWidget(w)) {
                Tap(*w);
                return true;
            }
    }
    // An incoming call is answered.
    if (auto* call = driver_.FindWidget("UI/BottomButtons/CellPhoneCall/CallButton");
        ReadyWidget(call)) {
        Tap(*call);
        return true;
    }
    if (ActOnButtons())
        return true;
    if (ActOnShift())
        return true;
    // An action under way (a shift about to open) is waited for, not walked out of.
    if (auto* window = ui::StateActions::Window(); window && window->busyAction)
        return false;
    static const std::set<std::string> avoid = {"Pause", "HowToPlay", "LaunchPhone", "Back",
                                                "Details", "NewWeek", "CallButton"};
    if (ui::StateActions::PhoneUp()) {
        if (auto* w = driver_.FindWidget("UI/PhoneWindow/PutDown"); ReadyWidget(w)) {
            Tap(*w);
            return true;
        }
    } else if (ActOnPlace()) {
        return true;
    }
    return TapAnyButton(avoid);
}

void Bot::PrintScreen() {
    for (const auto& item : driver_.Screen())
        if (item.hittable || !item.text.empty())
            out_ << "  " << item.path << (item.text.empty() ? "" : " \"" + OneLine(item.text) + "\"")
                 << (item.enabled ? "" : " (disabled)") << "\n";
}

std::string Bot::Ending() const {
    if (TheWorld::HasState("Fired"))
        return "fired";
    if (TheWorld::HasState("WentToConcert"))
        return "concert";
    if (TheWorld::HasState("DidntGoToConcert"))
        return "missed-concert";
    return "unknown";
}

AutoplayResult Bot::Finish() {
    AutoplayResult result;
    result.ending = Ending();
    // The feedback's pages: the summary, then each group's details.
    driver_.RunSeconds(3);
    auto texts = [&] {
        for (const auto& item : driver_.Screen())
            if (!item.text.empty() && item.path.rfind("FeedbackWindow", 0) == 0)
                out_ << "  " << OneLine(item.text) << "\n";
    };
    out_ << "feedback:\n";
    texts();
    std::vector<eui::Vec2> details;
    for (const auto& item : driver_.Screen())
        if (item.text == "DETAILS" && item.hittable)
            details.push_back(item.rect.Center());
    for (const eui::Vec2 at : details) {
        driver_.TapAt(at);
        driver_.RunSeconds(1.5);
        out_ << "details:\n";
        texts();
        for (const auto& item : driver_.Screen())
            if (item.text == "BACK" && item.hittable) {
                driver_.TapAt(item.rect.Center());
                break;
            }
        driver_.RunSeconds(1.5);
    }
    // Each statistic's stars as the feedback shows them.
    out_ << "stars:";
    for (int i = 0; i < world::StatTypeCount; ++i) {
        const auto type = static_cast<StatType>(i);
        out_ << " " << world::ToString(type).substr(0, 3) << "="
             << world::ThePlayer::SelectStat(type).StatStars();
    }
    out_ << "\n";
    // Each badge once, by its colour, in the order first earned.
    std::vector<std::string> badges;
    for (const auto& tag : platform::EventManagerBase::State().given) {
        const std::string colour = tag == platform::GameIdentifiers::bronzeBadgeCompletedTag ? "bronze"
                                 : tag == platform::GameIdentifiers::silverBadgeCompletedTag ? "silver"
                                 : tag == platform::GameIdentifiers::goldBadgeCompletedTag   ? "gold"
                                                                                             : tag;
        if (std::find(badges.begin(), badges.end(), colour) == badges.end())
            badges.push_back(colour);
    }
    out_ << "badges:";
    for (const auto& b : badges)
        out_ << " " << b;
    out_ << (badges.empty() ? " none\n" : "\n");
    out_ << "ending: " << result.ending << "\n";
    result.actions = actions_;
    return result;
}

AutoplayResult Bot::Run() {
    std::fprintf(stderr, "autoplay: a %s week, favouring %s%s%s%s%s\n",
                 care_ == Care::Careless ? "careless" : care_ == Care::Diligent ? "diligent" : "casual",
                 std::string(world::ToString(static_cast<StatType>(favourite_))).c_str(),
                 neglected_ >= 0 ? ", neglecting " : "",
                 neglected_ >= 0 ? std::string(world::ToString(static_cast<StatType>(neglected_))).c_str() : "",
                 skipsWork_ ? ", skipping work" : "", skipsConcert_ ? ", forgetting the concert" : "");
    HitCounts& seen = lastReached_;
    auto& hooks = content::ContentHooks::Current();
    auto outer = hooks.Reached;
    hooks.Reached = [this, outer, &seen](const content::Record& record) {
        if (outer)
            outer(record);
        ++seen[record.Path()];
        if (record.Kind() == content::ActionData::KindName && !record.Path().empty()) {
            performed_.push_back(static_cast<const content::ActionData*>(&record));
            if (performed_.size() > 8)
                performed_.pop_front();
        }
    };
    const auto restore = [&] { content::ContentHooks::Current().Reached = outer; };
    const std::uint64_t start = engine_.time().FrameCount();
    while (!AtFeedback()) {
        if (driver_.Stopped() || engine_.time().FrameCount() - start > WeekFrameLimit) {
            restore();
            out_ << "stuck: the week did not end\n";
            return {1, "", actions_};
        }
        const bool acted = Step();
        const std::int32_t minutes = TheWorld::Now().RunningMinutes();
        const bool moved = minutes != lastMinutes_;
        lastMinutes_ = minutes;
        if (!acted)
            Settle(2);
        idleFrames_ = acted || moved ? 0 : idleFrames_ + 2;
        stillFrames_ = moved ? 0 : stillFrames_ + (acted ? 8 : 2);
        if (stillFrames_ > LoopFrames) {
            restore();
            out_ << "stuck: tapping round in circles, the clock still at "
                 << world::ToString(TheWorld::Now().Day()) << " " << TheWorld::Now().ToString() << "\n";
            PrintScreen();
            return {1, "", actions_};
        }
        auto* window = driver_.FindWidget("UI/DialogWindow/Panel");
        dialogFrames_ = window && !acted ? dialogFrames_ + 2 : 0;
        if (unanswered_ > 40)
            dialogFrames_ = DialogStuckFrames + 1;
        if (idleFrames_ > StuckFrames || dialogFrames_ > DialogStuckFrames) {
            restore();
            out_ << "stuck: " << (idleFrames_ > StuckFrames ? "no enabled button and the clock still"
                                                            : "a dialog that cannot be closed")
                 << " at " << world::ToString(TheWorld::Now().Day()) << " "
                 << TheWorld::Now().ToString() << "\n";
            PrintScreen();
            return {1, "", actions_};
        }
    }
    restore();
    return Finish();
}

} // namespace

AutoplayResult RunAutoplay(eui::TestDriver& driver, std::uint64_t seed, std::ostream& out) {
    Bot bot(driver, seed, out);
    return bot.Run();
}

} // namespace weekwise::app
