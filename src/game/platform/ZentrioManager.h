#pragma once

#include "engine/core/Component.h"

#include <string>

namespace weekwise::platform {

// The game's entry to the platform: badges earned and play counters. One instance lives for
// the whole run (a second one removes its own object). Counters are stored settings under
// their name followed by the player identifier read at creation; every change is stored at
// once. The program tells it when the app loses or regains focus and when it quits.
class ZentrioManager final : public engine::Component {
public:
    static ZentrioManager* Instance();
    // UpdateNumberOfSessions on the instance, when there is one.
    static void CountSession();

    void SendBronzeBadge();
    void SendSilverBadge();
    void SendGoldBadge();
    void UpdateEvents(const std::string& eventName, const std::string& eventParameter,
                      const std::string& eventValue);
    void UpdateNumberOfSessions();
    void UpdateNumberOfPlays();
    void UpdatePlaySessions();
    void UpdateScore(int score);
    void UpdateWorkGame(int score);

    void OnApplicationFocus(bool hasFocus);
    void OnApplicationQuit();

    // --- read-outs ---
    const std::string& ID() const { return ID_; }
    int numSessions = 0;
    int numPlays = 0;
    int numTimesPlayedWorkGame = 0;
    int highestCumulativeScoreReached = 0;
    int highestWorkGameScore = 0;
    float maxTimeOfSessions = 0;
    float totalTimePlayed = 0;
    static constexpr const char* one = "1";

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    double Now() const;
    void Store(const char* name, int value);
    void Store(const char* name, float value);

    std::string ID_;
    bool sessionRecorded = false;
    double appOpenTime = 0;
    int appListener_ = 0;
};

} // namespace weekwise::platform
