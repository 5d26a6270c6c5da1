enable_testing()
include(GoogleTest)

tarnex_pch(test HEADERS ${STD_HEADERS} <gmock/gmock.h> <gtest/gtest.h>)
tarnex_pch(test_scene HEADERS ${STD_HEADERS} <gmock/gmock.h> <gtest/gtest.h> ${SCENE_HEADER})

# The helpers of tests/support, included as "support/name.h", in one archive per layer that they need.
function(tarnex_test_support name pch)
    add_library(${name} STATIC ${EMPTY_SOURCE} ${ARGN})
    tarnex_use_pch(${name} ${pch})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name} PUBLIC PkgConfig::gtest)
endfunction()

set(support ${CMAKE_SOURCE_DIR}/tests/support)
set(plain_helpers ${support}/allocations.cpp ${support}/program.cpp)
set(scene_helpers ${support}/scene_test.cpp)
tarnex_sources(game_helpers tests support)
list(REMOVE_ITEM game_helpers ${plain_helpers} ${scene_helpers})
tarnex_test_support(test_support test ${plain_helpers})
tarnex_test_support(scene_support test_scene ${scene_helpers})
tarnex_test_support(game_support test_scene ${game_helpers})

function(tarnex_tests name)
    cmake_parse_arguments(arg "" "PCH;TIMEOUT;CORES" "FOLDERS;SOURCES;USES" ${ARGN})
    if(NOT arg_CORES)
        set(arg_CORES 1)
    endif()
    if(arg_FOLDERS)
        tarnex_sources(arg_SOURCES tests ${arg_FOLDERS})
    endif()
    tarnex_program(${name} PCH ${arg_PCH} SOURCES ${EMPTY_SOURCE} ${arg_SOURCES} USES ${arg_USES} test_support)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES LABELS ${name} TIMEOUT ${arg_TIMEOUT} PROCESSORS ${arg_CORES})
endfunction()

tarnex_tests(base-tests PCH test TIMEOUT 120 FOLDERS base bake USES base baker)
tarnex_tests(rules-tests PCH test TIMEOUT 120 FOLDERS metagame_rules USES metagame_rules)
tarnex_tests(backend-tests PCH test TIMEOUT 120 FOLDERS backend USES backend)
add_dependencies(backend-tests tarnex-backend)
tarnex_tests(engine-tests PCH test_scene TIMEOUT 120 FOLDERS engine desktop USES desktop scene_support)
tarnex_tests(game-tests PCH test_scene TIMEOUT 300 FOLDERS ${GAME_FOLDERS} server
    USES server desktop game_support scene_support)
add_dependencies(game-tests tarnex-backend tarnex-preview)

file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/journeys/*.cpp)
# A journey is several processes that keep time with each other.
tarnex_tests(journey-tests PCH test TIMEOUT 900 CORES 2 SOURCES ${sources} USES metagame_rules)
tarnex_sources(sources tests journeys/client)
tarnex_program(journey-client PCH game SOURCES ${sources} USES game desktop test_support)
tarnex_sources(sources tests net_faults)
tarnex_program(net-faults PCH game SOURCES ${sources} USES game test_support)
target_compile_definitions(net-faults PRIVATE TARNEX_FAULT_SAMPLES="${CMAKE_SOURCE_DIR}/tests/net_faults/server_mail.bin")
foreach(program journey-client net-faults tarnex tarnex-server tarnex-backend)
    if(TARGET ${program})
        add_dependencies(journey-tests ${program})
    endif()
endforeach()

tarnex_sources(sources tests http_load)
tarnex_program(http-load PCH std SOURCES ${sources} USES base)

tarnex_sources(sources . benchmarks)
tarnex_program(tarnex-bench PCH game SOURCES ${sources}
    USES server backend desktop PkgConfig::benchmark benchmark_main game_support scene_support test_support)
