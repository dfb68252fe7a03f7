// The touch levels of the layers that stack over a screen. A lower number takes a touch first, so
// each layer's own buttons and tables sit one ahead of the layer that swallows the touches around them.
#pragma once

namespace TouchOrder {

constexpr int kSheet = -130;        // a detail, buy or result sheet laid over a screen
constexpr int kSheetButton = -131;  // the sheet's buttons, counters and tables
constexpr int kPresentation = -155; // an outcome's presentation over the hub, under the dialogs (-160)

} // namespace TouchOrder
