/*
 * On waking, copies the world's current location into its own field and sets the music if that
 * place maps to a track. Several places share one track, so the rooms of the home all ask for the
 * same music.
 */
#include "game/frontend/SetLocation.h"

#include "game/world/TheWorld.h"

namespace weekwise::frontend {

using Music = sound::SoundThing::MusicTypes;
using world::Locations;

std::optional<Music> SetLocation::MusicFor(Locations place) {
    switch (place) {
    case Locations::Bedroom:
    case Locations::Bathroom:
    case Locations::Kitchen:
    case Locations::LivingRoom:
        return Music::Home;
    case Locations::Traveling:
        return Music::Travel;
    case Locations::Outside:
        return Music::Outdoors;
    case Locations::FastFood:
        return Music::FastFood;
    case Locations::Work:
        return Music::Work;
    case Locations::GroceryStore:
    case Locations::Mall:
        return Music::Mall;
    case Locations::FriendHouse:
        return Music::Friends;
    case Locations::Concert:
        return Music::Venue;
    // A place without a case gives an empty optional, and Awake then makes no SetSound call.
    default:
        return std::nullopt;
    }
}

void SetLocation::Awake() {
    Location = world::TheWorld::Location();
    if (const auto music = MusicFor(Location))
        sound::SoundThing::SetSound(*music);
}

} // namespace weekwise::frontend
