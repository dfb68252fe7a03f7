/*
 * Ties each market and auction screen id to the function that builds the screen. Other screens
 * then open one by id and argument alone, without including its class. Until registerAll has run,
 * the navigator has none of these builders.
 */
#include "market/MarketScreens.h"

#include "hub/Navigator.h"
#include "market/AuctionDisp.h"
#include "market/AuctionLayer.h"
#include "market/AuctionMyClose.h"
#include "market/AuctionMyList.h"
#include "market/AuctionMyResult.h"
#include "market/MarketDisp.h"
#include "market/MarketLayer.h"
#include "market/MarketMyitem.h"
#include "market/MarketMylist.h"

void MarketScreens::registerAll() {
    // Market screens open one another (all layer id 53), so none refuses its own id.
    Navigator::addLayer<int>(ScreenId::MarketLayer, [](int kind) { return MarketLayer::create(kind); });
    // The template argument is the type the opener passes, here a struct because one number is not
    // enough.
    Navigator::addLayer<MarketDispArgs>(ScreenId::MarketDisp,
                                        [](const MarketDispArgs& a) { return MarketDisp::create(a); });
    Navigator::addLayer<int>(ScreenId::AuctionLayer, [](int kind) { return AuctionLayer::create(kind); });
    Navigator::addLayer<int>(ScreenId::AuctionDisp, [](int lot) { return AuctionDisp::create(lot); });
    Navigator::addLayer<int>(ScreenId::AuctionMyList, [](int tab) { return AuctionMyList::create(tab); });
    Navigator::addLayer<int>(ScreenId::AuctionMyResult, [](int lot) { return AuctionMyResult::create(lot); });
    Navigator::addLayer<int>(ScreenId::AuctionMyClose, [](int lot) { return AuctionMyClose::create(lot); });
    // Takes no argument, as MarketMyitem::goBack passes only the id.
    Navigator::addLayer(ScreenId::MarketMylist, [] { return MarketMylist::create(); });
    // MarketMylist::tapRow passes this same struct.
    Navigator::addLayer<MarketMyitemArgs>(ScreenId::MarketMyitem,
                                          [](const MarketMyitemArgs& a) { return MarketMyitem::create(a); });
}
