#pragma once

#include "engine/core/Component.h"
#include "game/content/ContentCheck.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace weekwise::engine {
class Engine;
class FolderWatcher;
} // namespace weekwise::engine
namespace weekwise::engine::ui {
class Label;
class Widget;
} // namespace weekwise::engine::ui

namespace weekwise::scenes {

// Content while the game runs, for designers (--dev): the content folder is watched and F5
// reads it too. A set that checks clean replaces the running one in place (the store keeps its
// record objects, so the world, the place and the open dialog stay) and a short note says what
// changed; a set with errors is not taken: the checker's messages stay in a panel over the game
// until a clean save, and play goes on with the last good set. The object survives scene loads.
class LiveContent : public engine::Component {
public:
    // Quiet time after the last change before the folder is read: an editor's save in steps
    // (a temporary file, a rename, a second write) is read whole.
    static constexpr double SettleSeconds = 0.25;
    static constexpr double NoteSeconds = 4;
    static constexpr std::size_t MaxPanelRows = 6;

    // Starts watching `folder` (pictures: where its places' pictures are, by default beside
    // it); the one already running when there is one. A folder that cannot be watched is
    // logged, and F5 still reads it.
    static LiveContent& Start(engine::Engine& engine, const std::filesystem::path& folder,
                              std::filesystem::path pictures = {});
    static LiveContent* Instance();

    // Checks the folder and, when it is clean, takes it: what F5 and the watcher do.
    void ReloadNow();

    // --- what the screen shows ---
    bool PanelShowing() const;
    bool NoteShowing() const;
    // The panel's lines, in order: "file:line:col  code  record.field: text".
    const std::vector<std::string>& PanelLines() const { return panelLines_; }
    const std::string& NoteText() const { return noteText_; }
    int Reloads() const { return reloads_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    static void Backing(engine::ui::Widget& card);
    void ShowProblems(const std::string& heading, std::vector<std::string> lines,
                      const std::string& foot = "Play goes on with the last good set; the next "
                                                "clean save is taken.");
    void ShowNote(const std::string& heading, const std::string& body);
    void HidePanel();

    std::filesystem::path folder_;
    std::filesystem::path pictures_;
    std::unique_ptr<engine::FolderWatcher> watcher_;
    engine::ui::Widget* root_ = nullptr;
    engine::ui::Widget* panel_ = nullptr;
    engine::ui::Label* panelHeading_ = nullptr;
    std::vector<engine::ui::Label*> panelRows_;
    engine::ui::Label* panelFoot_ = nullptr;
    engine::ui::Widget* note_ = nullptr;
    engine::ui::Label* noteHeading_ = nullptr;
    engine::ui::Label* noteBody_ = nullptr;
    std::vector<std::string> panelLines_;
    std::string noteText_;
    double noteUntil_ = -1;
    int reloads_ = 0;
    bool shortcut_ = false;
};

} // namespace weekwise::scenes
