// The local settings of the last departure of each beast slot: dungeon id ("dung-<slot>"), name
// ("dung_n-<slot>") and departure id ("dung_p-<slot>"). The wait and the result's re-exploration
// read them back; the next departure of the same slot overwrites them.
#pragma once
#include <string>
#include <string_view>

class DungSettings {
  public:
    DungSettings() = delete;

    // Writes the three settings of `slot` and flushes them, so that a killed app keeps them.
    static void store(int slot, int dungeonId, std::string_view name, int departureId);
    // Each 0 (or "") when never stored.
    static int dungeonId(int slot);
    static std::string name(int slot);
    static int departureId(int slot);
    // The slot ("x") of the current beast; -1 when there is none.
    static int currentSlot();
};
