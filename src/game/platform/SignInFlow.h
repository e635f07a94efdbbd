#pragma once

#include <string>

namespace weekwise::platform {

struct SignInFlowState {
    bool sceneLoaded = false; // for StartAutomaticSignInAfterSceneLoad
    bool loginLoading = false;
    bool autoLoginActive = false;
    std::string lastError; // the message of the last failed sign-in step
};

// The sign-in flow behind the platform overlay, without its windows: the automatic sign-in
// with the stored tokens, the manual sign-in, sign-out, and the answers to each sign-in step.
// The overlay forwards its buttons here and shows the outcome it is told through
// PlatformHooks (signInFailed, signedIn).
//
//   automatic: refresh (10900) -> profile (10600) -> registration -> badge event
//   manual:    login (10500)   -> profile (10600) -> registration -> badge event
//
// The tokens of a successful sign-in are kept in the credential store; a failed step stores
// both as empty, except an automatic sign-in that the network failed (no answer, a dropped
// connection, a 5xx): those tokens stay for the next start. Signing out empties the stored
// access token only.
class SignInFlow {
public:
    static SignInFlowState& State();

    // Uses the stored tokens when both are there and nobody is signed in; true if started.
    // The request client belongs to its scene: call this from the scene the sign-in belongs to.
    static bool StartAutomaticSignIn();
    // StartAutomaticSignIn in the first frame after the next scene load, for a start-up that
    // runs before any scene: a sign-in queued then would be dropped with the first scene load.
    static void StartAutomaticSignInAfterSceneLoad();
    static void SignIn(const std::string& email, const std::string& password);
    static void SignOut();

    static void HandleLoginRequestResponse(bool timedOut, int status, int code);
    static void HandleGetProfileResponse(bool timedOut, int status, int code);
    static void HandleRequestRefreshTokenResponse(bool timedOut, int status, int code);

    // A failure of the network during the automatic sign-in keeps the stored tokens.
    static void UnsuccessfulLogin(const std::string& message, bool keepStoredTokens = false);
    static void OnSuccessfulLogin();
    static void OnSuccessfulAutoLogin();

    static void StoreTokens();
    static void StoreEmptyTokens();
};

} // namespace weekwise::platform
