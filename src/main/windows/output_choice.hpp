// Where a standard stream of the windowed program goes. A windowed program gets no console of
// its own: its standard output and error are the handles it was started with when it was given
// any (its output redirected to a file or a pipe), else the console of the program that started
// it, when there is one (cmd, PowerShell, Windows Terminal), else nowhere, and its lines are
// dropped.
#pragma once

namespace output_choice {

enum class Source { as_given, parent_console, dropped };

// For one stream: whether the handle it was started with can be written to, and whether the
// program's parent has a console the program is attached to.
Source source_for(bool given_handle_usable, bool parent_console_attached);

}  // namespace output_choice
