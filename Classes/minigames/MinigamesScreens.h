// Registers this library's screens with the navigator, so that other libraries open them by id,
// and holds the games' one way back: a new hub.
#pragma once

class MinigamesScreens {
  public:
    MinigamesScreens() = delete;
    // Once at start (QVApp), before any screen opens another.
    static void registerAll();
    // Replaces the running scene by a new hub showing the home screen, cross-fading over
    // `seconds`.
    static void goHub(float seconds);
};
