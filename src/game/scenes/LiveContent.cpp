/*
 * Keeps a running game in step with its content folder: it rereads the JSON files when the watcher
 * reports a change or F5 is pressed, and shows the outcome over the game. Start creates the one
 * lasting object, Awake builds its hidden widgets, and Update polls the watcher and times the
 * note. Both triggers end in ReloadNow, which checks the documents before handing them to the
 * content store, so a set with errors stops short of it. A failure fills the problem panel and the
 * log; a success hides the panel, refreshes the choice buttons and the dialog window, and shows a
 * short note.
 */
#include "game/scenes/LiveContent.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/FolderWatcher.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"
#include "game/content/ContentStore.h"
#include "game/scenes/TemplateKit.h"
#include "game/ui/dialogs/ChoiceButton.h"
#include "game/ui/dialogs/DialogWindow.h"
#include "game/ui/dialogs/StateActions.h"
#include "game/ui/palette/GameColors.h"

#include <algorithm>

namespace weekwise::scenes {

namespace fs = std::filesystem;
namespace eui = engine::ui;
using engine::Color;
using engine::Insets;

namespace {

constexpr float Width = 1856; // the canvas less its side margins
constexpr float RowHeight = 40;
constexpr float TopBar = 110;
constexpr float Margin = 8;
constexpr int Depth = 90; // over the platform's windows too
const Color Shade{0, 0, 0, 0.22f};
const Color PanelGrey = ui::Constants::GeneralPanelGreyColor;
const Color Light{0.82f, 0.82f, 0.82f};

// "file:line:col" as far as it is known.
std::string Where(const std::string& file, int line, int column) {
    // The column is added only after a known line: ("a.json", 12, 5) gives "a.json:12:5", while
    // ("a.json", 0, 5) gives just "a.json".
    std::string where = file;
    if (line > 0)
        where += ":" + std::to_string(line);
    if (line > 0 && column > 0)
        where += ":" + std::to_string(column);
    return where;
}

std::string Row(const content::Diagnostic& d) {
    std::string text = Where(d.file, d.line, d.column) + "  " + d.code + "  ";
    if (!d.record.empty())
        text += d.record + (d.field.empty() ? "" : "." + d.field) + ": ";
    return text + d.message;
}

// A fault carries no code or severity here, so it is dressed as an E001 error to share the
// diagnostics' row format. The values are given by position and must follow the order of
// Diagnostic's members.
std::string Row(const content::Fault& f) {
    content::Diagnostic d{
        "E001", content::Severity::Error, f.file, f.line, f.column, f.record, f.field, f.message};
    return Row(d);
}

std::string Count(std::size_t n, const char* what) {
    return std::to_string(n) + " " + what;
}

// At most `most` paths are named and the rest counted: five paths with a limit of 3 give "a, b, c
// and 2 more".
std::string Listed(const std::vector<std::string>& paths, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < paths.size() && i < most; ++i)
        text += (i ? ", " : "") + paths[i];
    if (paths.size() > most)
        text += " and " + std::to_string(paths.size() - most) + " more";
    return text;
}

} // namespace

// While an instance is alive it is returned as it stands, and the folder and pictures given are
// ignored. The paths are set only after the component is added, so Awake and Build must not depend
// on them.
LiveContent& LiveContent::Start(engine::Engine& engine, const fs::path& folder, fs::path pictures) {
    if (auto* running = engine.Instance<LiveContent>();
        running && !running->gameObject().IsDestroyed())
        return *running;
    auto& object = engine.CreateObject("LiveContent");
    object.DontDestroyOnLoad();
    auto& live = object.AddComponent<LiveContent>();
    live.folder_ = folder;
    // Without a pictures folder, the one beside the content folder is used: "assets/content" leads
    // to "assets/pictures".
    live.pictures_ = pictures.empty() ? folder.parent_path() / "pictures" : std::move(pictures);
    std::string error;
    // A null watcher is not fatal: Update tests for it before polling, and F5 still reloads.
    live.watcher_ = engine::WatchFolder(folder, ".json", SettleSeconds, error);
    if (!live.watcher_)
        engine::Log::Warning("Live content: " + error + "; F5 reads " + folder.generic_string());
    else
        engine::Log::Message("Live content: watching " + folder.generic_string());
    return live;
}

LiveContent* LiveContent::Instance() {
    return engine::Engine::Current().Instance<LiveContent>();
}

void LiveContent::Awake() {
    if (!ClaimInstance<LiveContent>(true))
        return;
    Build();
}

// The F5 handler captures this object, so it must be cleared before the object goes. A copy that
// never became the instance leaves the shortcut alone, since it belongs to the other one.
void LiveContent::OnDestroy() {
    if (engine().Instance<LiveContent>() != this)
        return;
    if (auto* ui = eui::UiSystem::Of(engine()); ui && shortcut_)
        ui->Input().SetShortcut(engine::input::Key::F5, nullptr);
}

void LiveContent::Update() {
    // The window's input may come after this object.
    if (!shortcut_)
        if (auto* ui = eui::UiSystem::Of(engine())) {
            // Tried each frame until a UI system exists, then done once; shortcut_ also tells
            // OnDestroy that there is a handler to clear.
            ui->Input().SetShortcut(engine::input::Key::F5, [this] { ReloadNow(); });
            shortcut_ = true;
        }
    const double now = engine().time().RealSeconds();
    if (watcher_ && watcher_->Poll(now))
        ReloadNow();
    // A negative noteUntil_ means that no note is being timed.
    if (noteUntil_ >= 0) {
        // The last half second fades the note out.
        const double left = noteUntil_ - now;
        // With 3 seconds left the quotient 6 is clamped to full opacity; with 0.25 left it gives
        // 0.5.
        note_->SetAlpha(static_cast<float>(std::clamp(left / 0.5, 0.0, 1.0)));
        if (left <= 0) {
            noteUntil_ = -1;
            note_->gameObject().SetActive(false);
        }
    }
}

// The reload passes three gates in order: the folder exists, the documents have no errors, and the
// store accepts them. Each failure shows its problems and returns, so the widgets below are
// refreshed only after a successful load.
void LiveContent::ReloadNow() {
    // Counts attempts, including those that fail.
    ++reloads_;
    std::vector<content::Fault> unread;
    std::error_code error;
    // The overload with an error code reports a missing or unreadable folder as false instead of
    // throwing.
    if (!fs::is_directory(folder_, error)) {
        ShowProblems("CONTENT FOLDER MISSING",
                     {(folder_.parent_path().filename() / folder_.filename()).generic_string() +
                      ": the content folder is gone"},
                     "Play goes on with the last good set; the folder is read again once it is "
                     "back.");
        return;
    }
    // Files that could not be read land in `unread`, and the check still runs over the others, so
    // one pass reports both kinds of problem.
    auto documents = content::ContentStore::ReadFolder(folder_, unread);
    content::CheckOptions check;
    check.requireGameRecords = true;
    check.pictures = pictures_;
    const auto report = content::CheckDocuments(documents, check);
    std::vector<std::string> errors;
    for (const auto& fault : unread)
        errors.push_back(Row(fault));
    // A file that does not parse first: the dangling references after it are its doing.
    std::vector<content::Diagnostic> found;
    // Warnings do not block a reload; they are only counted in the note.
    for (const auto& d : report.diagnostics)
        if (d.severity == content::Severity::Error)
            found.push_back(d);
    // The order matters because the panel has a limited number of rows. Columns 0, 7, 0, 3 become
    // 7, 3, 0, 0, each group keeping its own order; the unread files stay ahead of them all.
    std::stable_partition(found.begin(), found.end(),
                          [](const content::Diagnostic& d) { return d.column > 0; });
    for (const auto& d : found)
        errors.push_back(Row(d));
    if (!errors.empty()) {
        ShowProblems("CONTENT NOT TAKEN: " +
                         Count(errors.size(), errors.size() == 1 ? "ERROR" : "ERRORS"),
                     std::move(errors));
        return;
    }
    // The same demands as in the check above; keep the two sets of options alike, or the store may
    // judge the documents by other rules than the report.
    content::LoadOptions options;
    options.requireGameRecords = true;
    options.pictures = pictures_;
    content::ReloadSummary summary;
    const auto loaded = content::Store().Reload(documents, options, summary);
    if (!loaded.ok()) {
        for (const auto& fault : loaded.faults)
            errors.push_back(Row(fault));
        ShowProblems("CONTENT NOT TAKEN: " +
                         Count(errors.size(), errors.size() == 1 ? "ERROR" : "ERRORS"),
                     std::move(errors));
        return;
    }
    HidePanel();
    // The place's choice buttons took their dialog and predicate when they were made.
    for (auto* button : engine().FindComponents<ui::ChoiceButton>(true)) {
        if (button->gameObject().IsDestroyed())
            continue;
        // Data is set again only when the store still holds this very record at its path. A button
        // whose record was removed or replaced by another object keeps what it has.
        auto* anchor = button->gameObject().GetComponentInParent<ui::AddChoice>();
        if (anchor && anchor->Choice &&
            content::Store().Find(anchor->Choice->Path()) == anchor->Choice)
            button->SetData(anchor->Choice);
    }
    // There may be no dialog window. The window gets the same identity test, to tell whether a
    // dialog it holds is still the store's record.
    if (auto* window = ui::StateActions::Window())
        window->ContentReloaded([](const content::DialogPtr& dialog) {
            return content::Store().Find(dialog->Path()) == dialog;
        });

    std::vector<std::string> counts;
    if (!summary.changed.empty())
        counts.push_back(Count(summary.changed.size(), "changed"));
    if (!summary.added.empty())
        counts.push_back(Count(summary.added.size(), "added"));
    if (!summary.removed.empty())
        counts.push_back(Count(summary.removed.size(), "removed"));
    // Tested before the warnings are added, so an unchanged set with two warnings reads "nothing
    // changed, 2 warnings".
    if (counts.empty())
        counts.push_back("nothing changed");
    const int warnings = report.Warnings();
    if (warnings > 0)
        counts.push_back(
            Count(static_cast<std::size_t>(warnings), warnings == 1 ? "warning" : "warnings"));
    std::string body;
    for (std::size_t i = 0; i < counts.size(); ++i)
        body += (i ? ", " : "") + counts[i];
    // Changed paths come first, then added, then removed, so with more than three names the
    // removed ones are the first to be left out.
    std::vector<std::string> named = summary.changed;
    named.insert(named.end(), summary.added.begin(), summary.added.end());
    named.insert(named.end(), summary.removed.begin(), summary.removed.end());
    if (!named.empty())
        body += "  \u00b7  " + Listed(named, 3);
    ShowNote("CONTENT RELOADED", body);
    engine::Log::Message("Live content: reloaded, " + body);
}

// --- the panel and the note ---

void LiveContent::Build() {
    root_ = &gameObject().AddComponent<eui::Widget>(engine::CanvasSize);
    root_->SetBand(eui::Band::Overlay);
    root_->SetDepth(Depth);

    // The panel grows with its rows, under the top bar.
    auto& panel = kit::Node("ContentErrors", &gameObject(), {Width, 100});
    panel_ = &panel;
    auto& lines = panel.gameObject().AddComponent<eui::Stack>(0.f, Insets::All(24));
    lines.Cross = eui::Align::Stretch;
    lines.FitContent = true;
    eui::Pin(panel, eui::Place::Top, {0, -(TopBar + Margin)}, root_);
    Backing(panel);
    panelHeading_ = &kit::Text("Heading", panel, "", 36, {Width - 48, 56}, {},
                               ui::GameColors::CANCEL_RED, true, eui::HAlign::Left);
    // The rows are made once and reused by ShowProblems, which switches on as many as it needs.
    for (std::size_t i = 0; i < MaxPanelRows; ++i) {
        auto& row = kit::Text("Row" + std::to_string(i), panel, "", 28, {Width - 48, RowHeight}, {},
                              Color::White(), false, eui::HAlign::Left);
        row.SetOverflow(eui::Overflow::Clip);
        panelRows_.push_back(&row);
    }
    panelFoot_ = &kit::Text("Foot", panel, "", 28, {Width - 48, RowHeight}, {}, Light, false,
                            eui::HAlign::Left);
    panel.gameObject().SetActive(false);

    // One line between the top bar and the dialog window, clear of the dialog's title: a mark,
    // the heading, then what changed.
    auto& note = kit::Node("ContentNote", &gameObject(), {1400, 64});
    note_ = &note;
    note.gameObject().AddComponent<eui::Row>(16.f, Insets::Symmetric(28, 0));
    eui::Pin(note, eui::Place::Top, {0, -(TopBar + Margin)}, root_);
    Backing(note);
    kit::Panel("Mark", note, {24, 24}, {}, ui::GameColors::CONFIRM_GREEN, 12);
    noteHeading_ = &kit::Text("Heading", note, "", 28, {300, 40}, {}, ui::GameColors::CONFIRM_GREEN,
                              true, eui::HAlign::Left);
    // What the row leaves for the body: 1400 less the two insets of 28, the mark's 24, the
    // heading's 300 and two gaps of 16, which is 988.
    noteBody_ = &kit::Text("Body", note, "", 28, {1400 - 56 - 24 - 300 - 32, 40}, {},
                           Color::White(), false, eui::HAlign::Left);
    noteBody_->SetOverflow(eui::Overflow::Clip);
    note.gameObject().SetActive(false);
}

// The drop shadow and the face of a card, under whatever its container arranges.
void LiveContent::Backing(engine::ui::Widget& card) {
    auto& shadow = kit::Panel("Shadow", card, card.Size(), {}, Shade, 24);
    // Without Ignore the container would place the shadow in line with the texts, as one more
    // item.
    shadow.gameObject().AddComponent<eui::LayoutItem>().Ignore = true;
    eui::Fill(shadow, Insets{0, 0, -8, 8});
    auto& face = kit::Panel("Face", card, card.Size(), {}, PanelGrey, 24);
    face.gameObject().AddComponent<eui::LayoutItem>().Ignore = true;
    eui::Fill(face);
}

void LiveContent::ShowProblems(const std::string& heading, std::vector<std::string> lines,
                               const std::string& foot) {
    // The whole list is kept, though only the first MaxPanelRows lines get a row; the foot counts
    // the others.
    panelLines_ = std::move(lines);
    const std::size_t shown = std::min(panelLines_.size(), MaxPanelRows);
    panelHeading_->SetText(heading);
    for (std::size_t i = 0; i < panelRows_.size(); ++i) {
        panelRows_[i]->gameObject().SetActive(i < shown);
        panelRows_[i]->SetText(i < shown ? panelLines_[i] : "");
    }
    const std::string more = panelLines_.size() > shown
                                 ? "... and " + std::to_string(panelLines_.size() - shown) +
                                       " more (weekwise-lint lists them all).  "
                                 : std::string();
    panelFoot_->SetText(more + foot);
    panel_->gameObject().SetActive(true);
    // The panel and the note are pinned to the same spot, so the note is ended here. ShowNote does
    // not hide the panel in return; its caller must do that first, as ReloadNow does.
    noteUntil_ = -1;
    note_->gameObject().SetActive(false);
    noteText_.clear();
    for (const auto& line : panelLines_)
        engine::Log::Warning("Live content: " + line);
}

void LiveContent::ShowNote(const std::string& heading, const std::string& body) {
    noteHeading_->SetText(heading);
    noteBody_->SetText(body);
    noteText_ = heading + "  " + body;
    // An earlier note may have been caught half faded, so the opacity is restored along with a new
    // end time.
    note_->SetAlpha(1);
    note_->gameObject().SetActive(true);
    noteUntil_ = engine().time().RealSeconds() + NoteSeconds;
}

void LiveContent::HidePanel() {
    panelLines_.clear();
    panel_->gameObject().SetActive(false);
}

// The pointer test covers a copy that lost the claim in Awake and so never built its widgets.
bool LiveContent::PanelShowing() const {
    return panel_ && panel_->Visible();
}

bool LiveContent::NoteShowing() const {
    return note_ && note_->Visible();
}

} // namespace weekwise::scenes
