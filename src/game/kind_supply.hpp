// Where the kinds of new pieces come from: a generator that belongs to the calling thread,
// seeded from the operating system's entropy source the first time a piece is drawn.
#pragma once

#include "piece.hpp"

// Thrown by the first draw on a thread when the generator cannot be seeded.
struct EntropyUnavailable {
    int error_number;  // errno of the failed request for entropy
};

// A kind drawn uniformly, each with probability exactly 1/7, independent of earlier draws.
PieceKind draw_piece_kind();
