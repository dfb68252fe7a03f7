// What the record screens of the market and the auction (an offer, a lot, an own listing, a
// settlement) share: the white veil over the top they came from, the back button at the top left
// and the way back, which takes the veil with it.
#pragma once
#include <functional>

#include "core/PictureButton.h"
#include "eng/Node.h"
#include "hub/Navigator.h"

class QVMainLayers;

namespace MarketBackdrop {

constexpr int kVeilTag = 1;

void dress(eng::Node* screen, std::function<void(eng::Node*)> back, eng::Vec2 place,
           int priority = PictureButton::kDefaultPriority);
// Back to `id` sliding right with the back sound; nothing while the hub is busy or refuses.
void goBack(QVMainLayers* screen, ScreenId id, const ScreenArgs& args = {});

} // namespace MarketBackdrop
