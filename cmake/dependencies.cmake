# The Debian packages that provide these are listed in scripts/packages.txt.
find_package(PkgConfig REQUIRED)

function(tarnex_dependency name)
    pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET ${ARGN})
    # These would redefine macros that the precompiled headers have already set.
    set(options ${${name}_CFLAGS_OTHER})
    list(FILTER options EXCLUDE REGEX "_SOURCE|GTEST_HAS_PTHREAD")
    set_target_properties(PkgConfig::${name} PROPERTIES INTERFACE_COMPILE_OPTIONS "${options}")
endfunction()

tarnex_dependency(benchmark benchmark)
tarnex_dependency(box2d box2d)
tarnex_dependency(curl libcurl)
tarnex_dependency(enet libenet)
tarnex_dependency(freetype freetype2)
tarnex_dependency(gles glesv2)
tarnex_dependency(gtest gmock_main)
tarnex_dependency(icu icu-i18n icu-uc)
tarnex_dependency(png libpng)
tarnex_dependency(sdl sdl2)
tarnex_dependency(sodium libsodium)
tarnex_dependency(sqlite sqlite3)
tarnex_dependency(zlib zlib)

# Asio and Beast, which need only their headers.
find_package(Boost 1.74 REQUIRED)
