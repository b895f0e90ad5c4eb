# The compiler warnings of every target: ter_pick_warnings carries them, and the top-level
# CMakeLists.txt links it into every target made after it. TER_PICK_WERROR (CI turns it on)
# makes them errors; users' builds with another compiler's new warnings still build.
option(TER_PICK_WERROR "Treat compiler warnings as errors" OFF)

add_library(ter_pick_warnings INTERFACE)
target_compile_options(ter_pick_warnings INTERFACE -Wall -Wextra $<$<BOOL:${TER_PICK_WERROR}>:-Werror>)
