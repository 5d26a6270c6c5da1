# tests/fuzz/<name>_fuzz.cpp becomes the libFuzzer program <name>-fuzz, which ./check --sanitize runs for a few seconds.
# The sources it exercises are listed, and compiled again, because only they should steer it.
# tests/fuzz/<name>.dict, if there is one, gives it words to try.
function(tarnex_fuzzer name)
    if(NOT TARNEX_SANITIZE)
        return()
    endif()
    list(TRANSFORM ARGN PREPEND src/ OUTPUT_VARIABLE sources)
    add_executable(${name}-fuzz tests/fuzz/${name}_fuzz.cpp ${sources})
    target_compile_options(${name}-fuzz PRIVATE -fsanitize=fuzzer)
    target_link_options(${name}-fuzz PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}-fuzz PRIVATE PkgConfig::sodium)

    file(GLOB words ${CMAKE_SOURCE_DIR}/tests/fuzz/${name}.dict)
    list(TRANSFORM words PREPEND -dict=)
    add_test(NAME Fuzz.${name} COMMAND ${name}-fuzz -max_total_time=10 -max_len=1024 ${words})
    set_tests_properties(Fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 120)
endfunction()

tarnex_fuzzer(json base/error.cpp base/json.cpp base/json_text.cpp base/strings.cpp)
tarnex_fuzzer(message base/error.cpp engine/net/mailbox.cpp engine/net/wire.cpp)
