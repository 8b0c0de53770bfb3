// The seven kinds of piece, the one thing the pieces, their supply and its generator all name.
#pragma once

#include <cstdint>

enum class PieceKind : std::uint8_t { I, O, T, S, Z, J, L };

inline constexpr int PIECE_KIND_COUNT = 7;
