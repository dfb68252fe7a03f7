#include "community/CommunityScreens.h"

#include "community/FriendLayer.h"
#include "community/MissionLayer.h"
#include "community/MypageLayer.h"
#include "startup/HubScreens.h"

void CommunityScreens::registerAll() {
    HubScreens::set(HubScreens::Screen::MissionLayer,
                    [](int) -> eng::Ptr<QVMainLayers> { return MissionLayer::create(); });
    HubScreens::set(HubScreens::Screen::FriendLayer,
                    [](int) -> eng::Ptr<QVMainLayers> { return FriendLayer::create(); });
    HubScreens::set(HubScreens::Screen::MypageLayer,
                    [](int) -> eng::Ptr<QVMainLayers> { return MypageLayer::create(); });
}
