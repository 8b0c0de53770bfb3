#include "kind_supply.hpp"

#include "kind_generator.hpp"

namespace {

// Each thread that plays draws from a generator of its own, so drawing a piece takes no lock
// and no thread can disturb another's sequence of kinds. The game plays on one thread only,
// which makes this its one supply.
thread_local KindGenerator generator;

}  // namespace

PieceKind random_piece_kind() { return draw_kind(generator, system_entropy); }
