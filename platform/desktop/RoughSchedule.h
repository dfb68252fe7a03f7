// The seeded moments of the host's rough mode: how long each reply is held back, and where in a
// script's wait the app goes to the background and for how long. The same seed gives the same
// sequence; replies and trips draw from separate streams, so a road with one more request keeps
// the trips it had.
#pragma once
#include <cstdint>
#include <optional>

class RoughSchedule {
  public:
    static constexpr int kMaxHoldFrames = 30;
    static constexpr int kMaxAwayFrames = 30;

    struct Trip {
        int atFrame;    // frames of the wait stepped before leaving: at least 1, below the wait's length
        int awayFrames; // frames stepped in the background, added to the wait
    };

    explicit RoughSchedule(uint64_t seed);
    // Frames of game time a reply waits after the frame it could first have been delivered in.
    int holdFrames();
    // The trip inside a wait of `frames` frames, if this wait has one. A wait of under two frames
    // never has one: it leaves no frame between the command before it and the one after.
    std::optional<Trip> tripFor(int frames);

  private:
    // splitmix64: fixed across compilers and standard libraries, unlike std's distributions.
    class Stream {
      public:
        explicit Stream(uint64_t seed) : state_(seed) {}
        uint64_t next();
        int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

      private:
        uint64_t state_;
    };
    Stream holds_;
    Stream trips_;
};
