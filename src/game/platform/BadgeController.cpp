/*
 * Collects badges, fetches their pictures and hands them out for display in the order they were
 * added. AddNewBadge puts a badge on the pending list and starts LoadPicture, which moves it to
 * the ready queue once its picture is loaded or given up. The display side reads the front with
 * GetLatestBadge and must call ConfirmedViewedBadge to move on to the next.
 */
#include "game/platform/BadgeController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "game/context/GameContext.h"
#include "game/platform/AssetName.h"
#include "game/platform/OnlineConfig.h"

#include <algorithm>

namespace weekwise::platform {

namespace {

// Held in the game context, so LoadingBadges can answer without a controller.
struct BadgeControllerState {
    bool loadingBadges = false;
};

BadgeControllerState& Shared() {
    return GameContext::Current().Get<BadgeControllerState>();
}

// Never creates a controller, so merely asking about badges leaves no object behind.
BadgeController* Existing() {
    auto* controller = engine::Engine::Current().Instance<BadgeController>();
    return controller && !controller->gameObject().IsDestroyed() ? controller : nullptr;
}

// A picture packed with the app, by the name the platform gave: a plain name in the badges'
// folder, never a path of its own.
std::shared_ptr<const BadgePicture> FindPackaged(const std::string& name) {
    if (!IsPlainAssetName(name))
        return nullptr;
    auto& resources = engine::Engine::Current().resources();
    // The name is tried as given, then with each ending: "star", "star.svg", "star.png". The first
    // that can be located and read wins.
    for (const std::string& candidate :
         {"pictures/badges/" + name, "pictures/badges/" + name + ".svg",
          "pictures/badges/" + name + ".png"}) {
        if (resources.Locate(candidate).empty())
            continue;
        if (auto bytes = resources.LoadText(candidate))
            return std::make_shared<BadgePicture>(BadgePicture{name, std::move(*bytes)});
    }
    return nullptr;
}

} // namespace

BadgeController& BadgeController::CreateInstance() {
    if (auto* controller = Existing())
        return *controller;
    auto& object = engine::Engine::Current().CreateObject("BadgeControllerGhost");
    object.DontDestroyOnLoad();
    return object.AddComponent<BadgeController>();
}

void BadgeController::Awake() {
    ClaimInstance<BadgeController>(true);
}

void BadgeController::AddNewBadge(const std::string& title, const std::string& desc,
                                  const std::string& title_sp, const std::string& desc_sp,
                                  const std::string& imageURL) {
    auto& controller = CreateInstance();
    auto badge = std::make_shared<Badge>(Badge{title, desc, title_sp, desc_sp, nullptr});
    Shared().loadingBadges = true;
    // The entry must be listed before the routine starts, because LoadPicture finds it there to
    // mark it loaded.
    controller.pending.push_back({badge, false});
    controller.StartRoutine(controller.LoadPicture(std::move(badge), imageURL));
}

// A text containing "http" is downloaded; any other must be a plain name of a packed picture. A
// refusal, a time-out or an error only leaves the image null: the badge itself still reaches the
// queue, so callers must expect one without a picture.
engine::Routine BadgeController::LoadPicture(std::shared_ptr<Badge> badge, std::string imageURL) {
    double waited = 0;
    if (imageURL.find("http") == std::string::npos && !IsPlainAssetName(imageURL)) {
        engine::Log::Warning("Badge picture refused: not a plain name");
    } else if (imageURL.find("http") == std::string::npos) {
        // Looks once at the start and then again each frame until the picture turns up or the wait
        // is over.
        for (;;) {
            if (auto picture = FindPackaged(imageURL)) {
                badge->image = picture;
                break;
            }
            if (waited > PictureWaitSeconds) {
                engine::Log::Warning("Badge picture not found: " + imageURL);
                break;
            }
            co_await engine::Wait::NextFrame();
            waited += engine().time().DeltaTime();
        }
    } else {
        auto download = PlatformHttp().DownloadPicture(imageURL);
        // Real time: headless frames are fixed steps that take almost none.
        while (!download->Done() && download->Seconds() <= PictureWaitSeconds)
            co_await engine::Wait::NextFrame();
        std::string error = download->Error();
        // An unfinished download and a status outside 200 to 299 both count as errors, so the body
        // of an error page is not taken for a picture.
        if (!download->Done())
            error = "no answer after " + std::to_string(static_cast<int>(PictureWaitSeconds)) +
                    " seconds";
        else if (error.empty() && (download->Status() < 200 || download->Status() >= 300))
            error = download->Headers().count("STATUS")
                        ? download->Headers().at("STATUS")
                        : "status " + std::to_string(download->Status());
        if (!error.empty())
            engine::Log::Message("Problem downloading badge image: " + error);
        else
            badge->image = std::make_shared<BadgePicture>(BadgePicture{imageURL, download->Body()});
    }
    for (auto& p : pending)
        if (p.badge == badge)
            p.loaded = true;
    // Only the front may leave, which keeps the order of adding. If A and B are pending and B
    // finishes first, nothing moves; when A finishes, both go over, A before B.
    while (!pending.empty() && pending.front().loaded) {
        currentBadgesQueue.push_back(pending.front().badge);
        engine::Log::Message("Loaded new badge: " + pending.front().badge->title);
        pending.erase(pending.begin());
    }
    Shared().loadingBadges = !pending.empty();
}

// Returns the badge that has been ready longest and leaves it in the queue, so repeated calls give
// the same one until it is confirmed.
std::shared_ptr<Badge> BadgeController::GetLatestBadge() {
    auto* controller = Existing();
    if (!controller || controller->currentBadgesQueue.empty()) {
        engine::Log::Message("Found no badges: ");
        return nullptr;
    }
    auto badge = controller->currentBadgesQueue.front();
    engine::Log::Message("Found a badge: " + badge->title);
    return badge;
}

void BadgeController::ConfirmedViewedBadge(const std::shared_ptr<Badge>& badge) {
    auto* controller = Existing();
    if (!controller)
        return;
    auto& queue = controller->currentBadgesQueue;
    // Compares pointers, not texts: the caller must pass the very badge it got from
    // GetLatestBadge. Null or an already confirmed badge is not found and changes nothing.
    auto it = std::find(queue.begin(), queue.end(), badge);
    if (it == queue.end())
        return;
    engine::Log::Message("Confirmed: " + badge->title);
    controller->lastViewed = badge;
    queue.erase(it);
}

std::shared_ptr<Badge> BadgeController::LastViewedBadge() {
    auto* controller = Existing();
    return controller ? controller->lastViewed : nullptr;
}

// Badges still waiting for their picture do not count here; LoadingBadges tells of those.
bool BadgeController::CheckForQueuedBadges() {
    auto* controller = Existing();
    return controller && !controller->currentBadgesQueue.empty();
}

bool BadgeController::LoadingBadges() {
    return Shared().loadingBadges;
}

} // namespace weekwise::platform
