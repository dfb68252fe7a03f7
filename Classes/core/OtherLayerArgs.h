// What another player's profile (ScreenId::OtherLayer) is opened with: a player id, or the text
// typed into the friend search (escaped with QV::enURL). From a screen without a hub (a result
// of a full-screen scene), build it with Navigator::create and add it to that screen.
#pragma once
#include <string>

struct OtherLayerArgs {
    int otherId = 0;
    std::string searchId;
    bool ownProfile = false; // the my page's own profile, with its edit button
};
