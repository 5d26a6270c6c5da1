enable_testing()
include(GoogleTest)

tarnex_pch(test HEADERS ${STD_HEADERS} <gmock/gmock.h> <gtest/gtest.h>)
tarnex_pch(test_scene HEADERS ${STD_HEADERS} <gmock/gmock.h> <gtest/gtest.h> ${SCENE_HEADER})

# An archive, so that a test program takes only the helpers it calls and needs only their layers.
# Include them as "support/name.h".
tarnex_sources(sources tests support)
add_library(test_support STATIC ${EMPTY_SOURCE} ${sources})
tarnex_use_pch(test_support test_scene)
target_include_directories(test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(test_support PUBLIC PkgConfig::gtest)

function(tarnex_tests name)
    cmake_parse_arguments(arg "" "PCH;TIMEOUT" "FOLDERS;SOURCES;USES" ${ARGN})
    if(arg_FOLDERS)
        tarnex_sources(arg_SOURCES tests ${arg_FOLDERS})
    endif()
    # The libraries come before the helpers, or the linker would take their inline functions from a helper instead.
    tarnex_program(${name} PCH ${arg_PCH} SOURCES ${EMPTY_SOURCE} ${arg_SOURCES}
        USES ${arg_USES} PkgConfig::gtest stdc++ test_support)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES LABELS ${name} TIMEOUT ${arg_TIMEOUT})
endfunction()

tarnex_tests(base-tests PCH test TIMEOUT 120 FOLDERS base bake USES base baker)
tarnex_tests(rules-tests PCH test TIMEOUT 120 FOLDERS metagame_rules USES metagame_rules)
tarnex_tests(backend-tests PCH test TIMEOUT 120 FOLDERS backend USES backend)
add_dependencies(backend-tests tarnex-backend)
tarnex_tests(engine-tests PCH test_scene TIMEOUT 120 FOLDERS engine desktop USES desktop)
tarnex_tests(game-tests PCH test_scene TIMEOUT 300 FOLDERS ${GAME_FOLDERS} server USES server desktop)
add_dependencies(game-tests tarnex-backend)

file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/journeys/*.cpp)
tarnex_tests(journey-tests PCH test TIMEOUT 900 SOURCES ${sources} USES metagame_rules)
tarnex_sources(sources tests journeys/client)
tarnex_program(journey-client PCH scene SOURCES ${sources} USES game desktop test_support)
foreach(program journey-client tarnex tarnex-server tarnex-backend)
    if(TARGET ${program})
        add_dependencies(journey-tests ${program})
    endif()
endforeach()

tarnex_sources(sources . benchmarks)
tarnex_program(tarnex-bench PCH scene SOURCES ${sources}
    USES server backend desktop PkgConfig::benchmark benchmark_main test_support)
