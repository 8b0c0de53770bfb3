// Where the kinds of new pieces come from: a generator that belongs to the calling thread,
// seeded from an entropy source (the operating system's) the first time a piece is drawn.
#pragma once

#include <cstddef>

#include "piece.hpp"

// Fills the buffer with entropy; returns 0 or the errno of the failure.
using EntropySource = int (*)(void* buffer, std::size_t size);

// Thrown by the first draw on a thread when the generator cannot be seeded.
struct EntropyUnavailable {
    int error_number;  // errno of the failed request for entropy
};

// A kind drawn uniformly, each with probability exactly 1/7, independent of earlier draws.
PieceKind random_piece_kind();
