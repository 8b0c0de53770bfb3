// A steady frame, one that runs no gravity step, takes nothing from the heap: neither the
// controls nor the drawing allocate. The program's operator new and delete are replaced here by
// counting ones, and the recording double is told not to record, since recording allocates.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "controls.hpp"
#include "game.hpp"
#include "recording_double.hpp"
#include "renderer.hpp"

namespace {

bool counting = false;
std::size_t allocations = 0;

void* allocate(std::size_t size) {
    if (counting) ++allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc{};
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) {
    if (counting) ++allocations;
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* block = std::aligned_alloc(align, rounded == 0 ? align : rounded)) return block;
    throw std::bad_alloc{};
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }

namespace {

constexpr float FRAME_TIME = 1.0f / 30.0f;
constexpr int FRAMES = 10;  // a third of a second: the gravity timer stays below its interval

struct SteadyCase {
    std::string name;
    std::vector<int> held;
    bool paused = false;
    bool game_over = false;
};

Game game_in_progress(const SteadyCase& steady) {
    Game game = Game::new_game();
    for (std::size_t column = 0; column + 1 < game.board[19].size(); ++column) game.board[19][column] = 3;
    game.board[18][0] = 7;
    game.score = std::numeric_limits<std::int32_t>::min();  // the longest score text is formed without the heap too
    game.paused = steady.paused;
    game.game_over = steady.game_over;
    return game;
}

TEST(SteadyFrame, NeitherControlsNorDrawingAllocate) {
    const std::vector<SteadyCase> cases = {
        {"no key", {}},
        {"Left held", {KEY_LEFT}},
        {"Right held", {KEY_RIGHT}},
        {"Down held", {KEY_DOWN}},
        {"Left and Right held", {KEY_LEFT, KEY_RIGHT}},
        {"paused, Down held", {KEY_DOWN}, true},
        {"game over", {}, false, true},
        {"paused and game over", {KEY_LEFT}, true, true},
    };
    for (const SteadyCase& steady : cases) {
        SCOPED_TRACE(steady.name);
        recording_double::reset();
        recording_double::set_frame({steady.held, {}, FRAME_TIME, false});
        recording_double::set_recording(false);
        Game game = game_in_progress(steady);
        Timers timers;
        const Board board_before = game.board;

        allocations = 0;
        counting = true;
        for (int frame = 0; frame < FRAMES; ++frame) {
            update_frame(game, timers, FRAME_TIME);
            draw_game(game);
        }
        counting = false;

        EXPECT_EQ(allocations, 0u);
        EXPECT_LT(timers.gravity_timer, GRAVITY_INTERVAL);  // no gravity step ran
        EXPECT_EQ(game.board, board_before);
        recording_double::set_recording(true);
    }
}

// The counter itself: a frame that does allocate is seen.
TEST(SteadyFrame, TheCounterSeesAnAllocatingFrame) {
    recording_double::reset();
    recording_double::set_frame({{}, {KEY_UP}, FRAME_TIME, false});
    recording_double::set_recording(false);
    Game game = Game::new_game();
    game.current = Piece::of_kind(PieceKind::T);  // a turn builds a new matrix
    Timers timers;
    allocations = 0;
    counting = true;
    update_frame(game, timers, FRAME_TIME);
    counting = false;
    EXPECT_GT(allocations, 0u);
    recording_double::set_recording(true);
}

}  // namespace
