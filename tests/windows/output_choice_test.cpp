// Where the windowed program's standard streams go: the handle it was given, its parent's
// console, or nowhere.
#include <gtest/gtest.h>

#include "output_choice.hpp"

namespace {

using output_choice::Source;

TEST(OutputChoice, TakesTheGivenHandleThenTheParentsConsoleThenNothing) {
    // Redirected to a file or a pipe: the handle, whether a console is there as well or not.
    EXPECT_EQ(output_choice::source_for(true, true), Source::as_given);
    EXPECT_EQ(output_choice::source_for(true, false), Source::as_given);
    // Started from cmd or PowerShell, not redirected: that console.
    EXPECT_EQ(output_choice::source_for(false, true), Source::parent_console);
    // Double-clicked: no standard output at all, and its lines are dropped.
    EXPECT_EQ(output_choice::source_for(false, false), Source::dropped);
}

}  // namespace
