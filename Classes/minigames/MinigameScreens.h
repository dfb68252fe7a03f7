// Where the mini-games meet the rest of the game: the loading sequence's entry into the
// adventure, and the way back to the hub when a game ends.
#pragma once

class MinigameScreens {
  public:
    MinigameScreens() = delete;
    // Once at start, before the loading sequence runs.
    static void registerAll();
    // Replaces the running scene by a new hub showing the home screen, cross-fading over
    // `seconds`.
    static void goHub(float seconds);
};
