// Registers this library's screens with the navigator, so that other libraries open them by id.
#pragma once

class CommunityScreens {
  public:
    CommunityScreens() = delete;
    // Once at start (QVApp), before any screen opens another.
    static void registerAll();
};
