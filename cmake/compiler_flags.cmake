# Compiler flags that every target of the project shares: the warnings (plonko_warnings) and,
# with PLONKO_SANITIZE, the sanitizers.
add_library(plonko_warnings INTERFACE)
target_compile_options(plonko_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wnon-virtual-dtor -Wold-style-cast
  $<$<BOOL:${PLONKO_WARNINGS_AS_ERRORS}>:-Werror>)

if(PLONKO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
