/*
 * Gives the Navigator a factory for each screen id of this library, so a caller needs only the id
 * and, for some, an argument. Full screens go in through addLayer, while popups and the profile go
 * in through addOverlay with the depth they are placed at.
 */
#include "community/CommunityScreens.h"

#include "community/BookLayer.h"
#include "community/FootLayer.h"
#include "community/FriendLayer.h"
#include "community/FriendView.h"
#include "community/MissionLayer.h"
#include "community/MypageLayer.h"
#include "community/OtherLayer.h"
#include "core/OtherLayerArgs.h"
#include "hub/MainScene.h"
#include "hub/Navigator.h"

void CommunityScreens::registerAll() {
    Navigator::addLayer(ScreenId::MissionLayer, [] { return MissionLayer::create(); },
                        {.ownIds = {QVMainLayers::kMissionId}});
    // The current hub is looked up inside the factory, so it is the one present when the list
    // opens and not the one at registration.
    Navigator::addOverlay(ScreenId::FootLayer, [] { return FootLayer::create(MainScene::current()); },
                          {.depth = MainScene::kDetailDepth});
    Navigator::addLayer(ScreenId::FriendLayer, [] { return FriendLayer::create(); },
                        {.ownIds = {QVMainLayers::kFriendId}});
    Navigator::addLayer(ScreenId::MypageLayer, [] { return MypageLayer::create(); },
                        {.ownIds = {QVMainLayers::kMypageId}});
    // A profile opened while the hub is busy removes itself; the opening tap is never refused.
    Navigator::addOverlay<OtherLayerArgs>(
        ScreenId::OtherLayer,
        [](const OtherLayerArgs& args) {
            eng::Ptr<OtherLayer> profile = OtherLayer::create();
            // Returns the null pointer variable instead of nullptr because both returns of the
            // lambda must deduce the same type.
            if (!profile) return profile;
            profile->hubScene = MainScene::current();
            profile->otherId = args.otherId;
            profile->searchId = args.searchId;
            profile->setIsAddedMypage(args.ownProfile);
            return profile;
        },
        {.guarded = false, .sound = "SE009.caf", .depth = MainScene::kDetailDepth});
    Navigator::addOverlay<FriendViewDelegate*>(ScreenId::FriendView,
                                               [](FriendViewDelegate* const& receiver) {
                                                   eng::Ptr<FriendView> picker =
                                                       FriendView::create(MainScene::current());
                                                   // The receiver is set before the picker is handed
                                                   // over, so it is in place by the time the picker is
                                                   // shown.
                                                   if (picker) picker->setReceiver(receiver);
                                                   return picker;
                                               },
                                               {.depth = FriendView::kDepth});
    Navigator::addLayer(ScreenId::BookLayer, [] { return BookLayer::create(); });
}
