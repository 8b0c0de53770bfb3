// Where the kinds of new pieces come from: a generator that belongs to the calling thread,
// seeded from an entropy source (the operating system's) the first time a piece is drawn.
#pragma once

#include "entropy.hpp"
#include "piece_kind.hpp"

// A kind drawn uniformly, each with probability exactly 1/7, independent of earlier draws.
// Throws EntropyUnavailable when the thread's generator cannot be seeded.
PieceKind random_piece_kind();
