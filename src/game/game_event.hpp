// What one gravity step reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

// The step locked the piece and removed this many full rows (at least 1).
struct LinesCleared {
    std::size_t count;
    bool operator==(const LinesCleared&) const = default;
};

// The piece the step spawned collides where it appeared; the score after the step's points.
struct GameOver {
    std::int32_t score;
    bool operator==(const GameOver&) const = default;
};

// The step ran and had nothing else to report.
struct Tick {
    bool operator==(const Tick&) const = default;
};

using GameEvent = std::variant<LinesCleared, GameOver, Tick>;

// In the order things happened: empty while paused, else one or two events.
using GameEvents = std::vector<GameEvent>;
