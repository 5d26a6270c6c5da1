set(EMPTY_SOURCE ${CMAKE_BINARY_DIR}/empty.cpp)
file(CONFIGURE OUTPUT ${EMPTY_SOURCE} CONTENT "")

# A precompiled header shared by several targets. FAST ones, and their users, are optimised in debug builds too:
# that is where the frame time goes, while game code and tests are where the compile time goes.
function(tarnex_pch name)
    cmake_parse_arguments(arg "FAST" "" "HEADERS" ${ARGN})
    add_library(pch_${name} OBJECT ${EMPTY_SOURCE})
    set_target_properties(pch_${name} PROPERTIES EXCLUDE_FROM_ALL ON TARNEX_FAST ${arg_FAST})
    target_precompile_headers(pch_${name} PRIVATE ${arg_HEADERS})
    if(arg_FAST)
        target_compile_options(pch_${name} PRIVATE $<$<CONFIG:Debug>:-O1>)
    endif()
endfunction()

function(tarnex_use_pch target name)
    target_precompile_headers(${target} REUSE_FROM pch_${name})
    get_target_property(fast pch_${name} TARNEX_FAST)
    if(fast)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O1>)
    endif()
endfunction()

set(STD_HEADERS <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <set> <span> <stdexcept>
    <string> <string_view> <unordered_map> <unordered_set> <utility> <variant> <vector>
    <atomic> <chrono> <deque> <filesystem> <mutex>)
file(GLOB SCENE_HEADER CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/scene/scene.h)

tarnex_pch(std HEADERS ${STD_HEADERS})
tarnex_pch(std_fast FAST HEADERS ${STD_HEADERS})
# The bases, logging, events and networking that most of the game's files include (7 in 8 include the first), and the
# widgets, texts, entities, stats, physics and player records that a tenth to a third of them do.
set(GAME_HEADERS foundation/zb_behaviour.h foundation/zb_scriptable_object.h foundation/zb_network_behaviour.h
    base/ordered_map.h events/serializable_event.h localization/localized_text_setter.h
    localization/localization_manager.h engine/canvas/ui_image.h engine/canvas/ui_text.h engine/graphics/renderer.h
    engine/physics/physics.h battle/entities/entity.h battle/entities/team.h battle/entities/health.h
    battle/entities/bootstrapper.h battle/match/stats/stat_value.h metagame_rules/model/player.h
    metagame_rules/protocol/backend_records.h)
list(TRANSFORM GAME_HEADERS PREPEND ${CMAKE_SOURCE_DIR}/src/)
tarnex_pch(game HEADERS ${STD_HEADERS} ${SCENE_HEADER} ${GAME_HEADERS})
tarnex_pch(scene_fast FAST HEADERS ${STD_HEADERS} ${SCENE_HEADER})
# The player's records and the title's content, which most files of the rules and the backend include.
set(RULES_HEADERS metagame_rules/model/player.h metagame_rules/host.h metagame_rules/event.h)
list(TRANSFORM RULES_HEADERS PREPEND ${CMAKE_SOURCE_DIR}/src/)
tarnex_pch(rules HEADERS ${STD_HEADERS} ${RULES_HEADERS})

# Every source file in and under the given folders of `root`.
function(tarnex_sources out root)
    list(TRANSFORM ARGN REPLACE "(.+)" "${CMAKE_SOURCE_DIR}/${root}/\\1/*.cpp" OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    set(${out} ${sources} PARENT_SCOPE)
endfunction()

# CMake links only the object libraries that a program names itself, so this adds those below them.
function(tarnex_with_lower_layers out)
    set(all ${ARGN})
    foreach(library IN LISTS ARGN)
        list(APPEND all ${TARNEX_BELOW_${library}})
    endforeach()
    list(REMOVE_DUPLICATES all)
    set(${out} ${all} PARENT_SCOPE)
endfunction()

# Layers are object libraries: classes register themselves from static initialisers, which an archive would drop.
function(tarnex_library name)
    cmake_parse_arguments(arg "" "PCH" "FOLDERS;USES" ${ARGN})
    tarnex_sources(sources src ${arg_FOLDERS})
    add_library(${name} OBJECT ${EMPTY_SOURCE} ${sources})
    tarnex_use_pch(${name} ${arg_PCH})
    target_link_libraries(${name} PUBLIC ${arg_USES})
    tarnex_with_lower_layers(below ${arg_USES})
    set(TARNEX_BELOW_${name} ${below} PARENT_SCOPE)
endfunction()

function(tarnex_program name)
    cmake_parse_arguments(arg "" "PCH" "SOURCES;USES" ${ARGN})
    if(NOT arg_SOURCES)
        return()
    endif()
    add_executable(${name} ${arg_SOURCES})
    tarnex_use_pch(${name} ${arg_PCH})
    tarnex_with_lower_layers(libraries ${arg_USES})
    target_link_libraries(${name} PRIVATE ${libraries})
endfunction()

# The program tarnex-foo is src/apps/tarnex_foo.cpp. Only these files see TARNEX_DEVELOPMENT (0 or 1).
function(tarnex_app name)
    string(REPLACE "-" "_" stem ${name})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/apps/${stem}.cpp)
    tarnex_program(${name} SOURCES ${sources} ${ARGN})
    if(TARGET ${name})
        target_compile_definitions(${name} PRIVATE TARNEX_DEVELOPMENT=$<BOOL:${TARNEX_DEVELOPMENT}>)
    endif()
endfunction()
