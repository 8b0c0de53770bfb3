// Getting standard input, output and error ready before anything else runs.
#pragma once

// The report line and the graphics layer's log lines are written to standard output's
// descriptor straight, never through stdio's buffer. That buffer is made line-buffered all the
// same, so that anything a library prints there reaches the system as soon as its line ends.
// A write to a pipe that nobody reads must fail with an error instead of killing the process,
// so SIGPIPE is ignored. A standard descriptor that the process was started without is opened
// on /dev/null: writes to a missing standard output are then dropped silently, and no file or
// socket the program opens later can take its number.
void prepare_standard_streams();
