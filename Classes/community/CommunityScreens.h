// Registers this library's hub screens with the hub, which links before it and cannot call it.
#pragma once

class CommunityScreens {
  public:
    CommunityScreens() = delete;
    // Once at start, before the hub runs.
    static void registerAll();
};
