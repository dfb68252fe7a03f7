// Registers this library's screens with the navigator, so that other libraries open them by id.
#pragma once

class ItemsScreens {
  public:
    ItemsScreens() = delete;
    // Once at start (QVApp), before any screen opens another.
    static void registerAll();
};
