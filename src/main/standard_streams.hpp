// Getting standard input, output and error ready before anything else runs.
#pragma once

// Makes standard output line-buffered, so that every report line and every log line of the
// graphics layer reaches the system whole as soon as it ends, also into a file or a pipe.
// A write to a pipe that nobody reads must fail with an error instead of killing the process,
// so SIGPIPE is ignored. A standard descriptor that the process was started without is opened
// on /dev/null: writes to a missing standard output are then dropped silently, and no file or
// socket the program opens later can take its number.
void prepare_standard_streams();
