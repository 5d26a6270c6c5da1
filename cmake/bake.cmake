# Bakes content/ into baked/ of the build folder. The baker works out for itself what has changed.
file(GLOB_RECURSE bake_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/art/*.svg
    ${CMAKE_SOURCE_DIR}/content/sounds/*.sound ${CMAKE_SOURCE_DIR}/content/sounds/*.include)

# Rewritten only when the list changes, so that removing a source bakes again too.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/bake_sources.txt CONTENT "${bake_sources}")

add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/baked/stamp
    COMMAND tarnex-bake content_dir=${CMAKE_SOURCE_DIR}/content output_dir=${CMAKE_BINARY_DIR}/baked
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/baked/stamp
    DEPENDS tarnex-bake ${bake_sources} ${CMAKE_BINARY_DIR}/bake_sources.txt
    COMMENT "Baking content"
    VERBATIM)
add_custom_target(baked ALL DEPENDS ${CMAKE_BINARY_DIR}/baked/stamp)

foreach(program tarnex tarnex-server tarnex-content-check tarnex-preview tarnex-bench engine-tests game-tests
        journey-client)
    if(TARGET ${program})
        add_dependencies(${program} baked)
    endif()
endforeach()

# For the developers' display. It is a file, not a compile flag, so that a new commit rebuilds nothing.
add_custom_target(commit_text
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/baked
    COMMAND sh -c "git describe --always >${CMAKE_BINARY_DIR}/baked/commit 2>/dev/null || echo unknown >${CMAKE_BINARY_DIR}/baked/commit"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Noting the commit"
    VERBATIM)
add_dependencies(baked commit_text)
