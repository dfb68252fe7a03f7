// Registers this library's hub screens with the hub, which links before it and cannot call it.
#pragma once

class ItemsScreens {
  public:
    ItemsScreens() = delete;
    // Once at start, before the hub runs.
    static void registerAll();
};
