// Registers the market's screens with the navigator.
#pragma once

namespace MarketScreens {
void registerAll();
}
