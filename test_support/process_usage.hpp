// What a running process has used so far, read from /proc: its processor time and its peak
// resident memory; and what it is doing now, on how many threads, with how many sockets and on
// which clocks its timers run. All can be read only while the process lives (or until it is
// reaped).
#pragma once

#include <sys/types.h>

#include <optional>
#include <vector>

namespace test_support {

// User plus system processor time of all its threads, in seconds, to the nanosecond where the
// scheduler counts it (else in clock ticks); nothing when it cannot be read.
std::optional<double> processor_seconds(pid_t process);

// The most resident memory it has held, in KiB; nothing when it cannot be read.
std::optional<long> peak_resident_kib(pid_t process);

// Its state letter: 'R' running, 'S' waiting for something (a read, a write, a sleep), 'T'
// stopped, 'Z' ended and not reaped, ...; nothing when it cannot be read.
std::optional<char> run_state(pid_t process);

// How many threads it runs; nothing when it cannot be read.
std::optional<int> thread_count(pid_t process);

// How many sockets it holds open; nothing when it cannot be read.
std::optional<int> open_sockets(pid_t process);

// The clock of each of its POSIX timers (CLOCK_MONOTONIC, CLOCK_REALTIME, ...), in the order
// the system lists them; nothing when they cannot be read (a system built without the list).
std::optional<std::vector<int>> timer_clocks(pid_t process);

}  // namespace test_support
