# g++ 12 frees an aggregate temporary inside co_await twice, and timed sequences are coroutines.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR "Tarnex needs clang 19 or later. Configure with a preset: cmake --preset release")
endif()

option(TARNEX_DEVELOPMENT "Programs start with development features on" OFF)
option(TARNEX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TARNEX_THREAD_SANITIZE "Build with ThreadSanitizer" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_CXX_FLAGS_DEBUG "-gline-tables-only")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

add_compile_options(
    -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers
    -Wno-deprecated-declarations # std::stable_sort of libstdc++ 12 trips it.
    -ffp-contract=off # Peers must compute the same terrain and flights.
    -pthread
    "SHELL:-Xclang -fno-pch-timestamp")
add_link_options(-pthread -fuse-ld=mold -Wl,--as-needed)
include_directories(${CMAKE_SOURCE_DIR}/src)

if(TARNEX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(TARNEX_THREAD_SANITIZE)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Without these ccache refuses every file that uses a precompiled header.
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
