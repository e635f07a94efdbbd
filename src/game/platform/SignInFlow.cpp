#include "game/platform/SignInFlow.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Credentials.h"
#include "game/context/GameContext.h"
#include "game/platform/APIErrorMessages.h"
#include "game/platform/EventManagerBase.h"
#include "game/platform/PlatformHooks.h"
#include "game/platform/WebComms.h"
#include "game/platform/ZentrioManager.h"

namespace weekwise::platform {

SignInFlowState& SignInFlow::State() {
    return GameContext::Current().Get<SignInFlowState>();
}

// Init comes first because the request needs its headers and subscription. The tokens must be in
// WebComms before RequestRefreshToken, which builds its body from them.
bool SignInFlow::StartAutomaticSignIn() {
    WebComms::Init();
    auto& store = PlatformCredentials();
    const std::string access = store.Get("accessToken");
    const std::string refresh = store.Get("refreshToken");
    State().autoLoginActive = false;
    if (access.empty() || refresh.empty() || WebComms::LoggedIn())
        return false;
    WebComms::SetTokens(access, refresh);
    WebComms::RequestRefreshToken();
    State().autoLoginActive = true;
    return true;
}

namespace {

// Lives in the scene of its making: a scene load removes it, and so marks the load.
class SceneLoadMark final : public engine::Component {
protected:
    // Any destruction of the mark counts as a scene load, so nothing else should remove that
    // object.
    void OnDestroy() override { SignInFlow::State().sceneLoaded = true; }
};

// Survives scene loads and starts the sign-in in the first frame after one, then goes.
class AutomaticSignInStarter final : public engine::Component {
protected:
    void Update() override {
        if (!SignInFlow::State().sceneLoaded)
            return;
        SignInFlow::StartAutomaticSignIn();
        gameObject().Destroy();
    }
};

} // namespace

// Two objects work together: the mark dies with the current scene and sets sceneLoaded, while the
// starter outlives the load and polls that flag in Update. The flag is reset before the mark is
// made, so an earlier load cannot trigger the starter.
void SignInFlow::StartAutomaticSignInAfterSceneLoad() {
    auto& engine = engine::Engine::Current();
    State().sceneLoaded = false;
    engine.CreateObject("SceneLoadMark").AddComponent<SceneLoadMark>();
    auto& starter = engine.CreateObject("AutomaticSignInStarter");
    starter.DontDestroyOnLoad();
    starter.AddComponent<AutomaticSignInStarter>();
}

void SignInFlow::SignIn(const std::string& email, const std::string& password) {
    auto& s = State();
    s.loginLoading = true;
    s.autoLoginActive = false;
    WebComms::BasicLogin(email, password);
    // The address is remembered whatever the answer turns out to be; the password is not written
    // to the settings.
    GameContext::Current().Settings().SetString("ZT_Email", email);
}

void SignInFlow::SignOut() {
    // The refresh token stays stored, so no automatic sign-in happens at the next start.
    PlatformCredentials().Set("accessToken", "");
    WebComms::BasicLogout();
}

// A timeout is tested before the status, so it wins over whatever status comes with it. Only 200
// with 10500 goes on to the profile, leaving WebComms' loggingIn set; a status of 500, for
// instance, ends as "Login error: 500".
void SignInFlow::HandleLoginRequestResponse(bool timedOut, int status, int code) {
    State().loginLoading = false;
    std::string failure;
    if (timedOut)
        failure = "Timeout";
    else if (status == 200 && code == 10500)
        return WebComms::GetProfile();
    else if (status == 200)
        failure = "Login Error: " + APIErrorMessages::GetErrorMessage(code);
    else if (status == -1)
        failure = "Unspecified error";
    else
        failure = "Login error: " + std::to_string(status);
    EventManagerBase::BadgeEventFailed();
    UnsuccessfulLogin(failure);
}

namespace {

// No answer, a dropped connection or a server error says nothing about the tokens.
bool NetworkFailure(bool timedOut, int status) {
    return timedOut || status <= 0 || status >= 500;
}

} // namespace

void SignInFlow::HandleGetProfileResponse(bool timedOut, int status, int code) {
    if (timedOut) {
        // The loading panels stay; the next sign-in attempt or start repairs the half sign-in.
        engine::Log::Message("Timeout on GetProfile()");
        return;
    }
    if (status == 200 && code == 10600) {
        if (State().autoLoginActive)
            OnSuccessfulAutoLogin();
        else
            OnSuccessfulLogin();
    } else if (status == 200) {
        UnsuccessfulLogin("Get Profile Error: " + APIErrorMessages::GetErrorMessage(code));
    } else {
        UnsuccessfulLogin("Couldn't get Profile. (Error code: " + std::to_string(status) + ")",
                          State().autoLoginActive && NetworkFailure(timedOut, status));
    }
}

void SignInFlow::HandleRequestRefreshTokenResponse(bool timedOut, int status, int /*code*/) {
    // The stored tokens go only when the service refuses them: a start-up without the network
    // must not sign the player out for good.
    if (timedOut) {
        engine::Log::Message("Timeout on RequestRefreshToken()");
        UnsuccessfulLogin("Couldn't log in. (Error code: " + std::to_string(status) + ")", true);
    } else if (NetworkFailure(false, status)) {
        UnsuccessfulLogin("Couldn't log in. (Error code: " + std::to_string(status) + ")", true);
    } else if (status == 200) {
        UnsuccessfulLogin("Error signing in! Try signing in manually.");
    } else {
        UnsuccessfulLogin("Couldn't log in. (Error code: " + std::to_string(status) + ")");
    }
}

void SignInFlow::UnsuccessfulLogin(const std::string& message, bool keepStoredTokens) {
    engine::Log::Message(message);
    if (!keepStoredTokens)
        StoreEmptyTokens();
    WebComms::ClearLogin();
    State().lastError = message;
    WebComms::State().loggingIn = false;
    if (auto& hook = PlatformHooks::Current().signInFailed)
        hook(message);
}

void SignInFlow::OnSuccessfulLogin() {
    StoreTokens();
    EventManagerBase::ReadyToShowBadges();
    WebComms::State().loggingIn = false;
    State().lastError.clear();
    ZentrioManager::CountSession();
    if (auto& hook = PlatformHooks::Current().signedIn)
        hook(false);
}

// Differs from the manual path in not calling StoreTokens, since this chain began with tokens read
// from the store, and in passing true to the hook.
void SignInFlow::OnSuccessfulAutoLogin() {
    EventManagerBase::ReadyToShowBadges();
    WebComms::State().loggingIn = false;
    State().lastError.clear();
    ZentrioManager::CountSession();
    if (auto& hook = PlatformHooks::Current().signedIn)
        hook(true);
}

void SignInFlow::StoreTokens() {
    auto& store = PlatformCredentials();
    const auto& s = WebComms::State();
    store.Set("accessToken", s.accessToken);
    store.Set("refreshToken", s.refreshToken);
}

void SignInFlow::StoreEmptyTokens() {
    auto& store = PlatformCredentials();
    store.Set("accessToken", "");
    store.Set("refreshToken", "");
}

} // namespace weekwise::platform
