#include "community/CommunityScreens.h"

#include "community/FootLayer.h"
#include "community/FriendLayer.h"
#include "community/MissionLayer.h"
#include "community/MypageLayer.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

void CommunityScreens::registerAll() {
    Navigator::addLayer(ScreenId::MissionLayer, [] { return MissionLayer::create(); },
                        {.ownIds = {QVMainLayers::kMissionId}});
    Navigator::addOverlay(ScreenId::FootLayer, [] { return FootLayer::create(); },
                          {.depth = MainScene::kDetailDepth});
    Navigator::addLayer(ScreenId::FriendLayer, [] { return FriendLayer::create(); },
                        {.ownIds = {QVMainLayers::kFriendId}});
    Navigator::addLayer(ScreenId::MypageLayer, [] { return MypageLayer::create(); },
                        {.ownIds = {QVMainLayers::kMypageId}});
}
