// The entropy a generator of piece kinds is seeded from, and the error of a seed that cannot be had.
#pragma once

#include <cstddef>

// Fills the buffer with entropy; returns 0 or the errno of the failure.
using EntropySource = int (*)(void* buffer, std::size_t size);

// The platform's own entropy, defined by the process library of each platform (src/process/ and
// src/process/web/): the rules only draw from it.
int system_entropy(void* buffer, std::size_t size);

// Thrown by the first draw on a thread when the generator cannot be seeded.
struct EntropyUnavailable {
    int error_number;  // errno of the failed request for entropy
};
