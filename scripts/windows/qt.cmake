# What the Windows build of Qt holds: the modules Velmora uses (Core, Gui,
# Widgets, Test) with the Windows platform plugin and style, linked statically;
# everything else is left out to keep the build short. Read by
# scripts/windows/build-libs.sh as cmake's initial cache.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "")
set(CMAKE_BUILD_TYPE Release CACHE STRING "")
set(QT_BUILD_EXAMPLES OFF CACHE BOOL "")
set(QT_BUILD_TESTS OFF CACHE BOOL "")
set(QT_BUILD_BENCHMARKS OFF CACHE BOOL "")

foreach(module concurrent dbus network opengl printsupport sql xml)
  set(FEATURE_${module} OFF CACHE BOOL "")
endforeach()

# Velmora decodes JPEG with its own libjpeg; Qt's plugin would bring a second
# copy of the library into the same program.
set(FEATURE_jpeg OFF CACHE BOOL "")
# Debian's source leaves out the Wintab header that tablet input needs.
set(FEATURE_tabletevent OFF CACHE BOOL "")
# Text is drawn by the Windows font engines; no FreeType, no fontconfig.
set(FEATURE_freetype OFF CACHE BOOL "")
set(FEATURE_vulkan OFF CACHE BOOL "")
set(FEATURE_zstd OFF CACHE BOOL "")
set(FEATURE_icu OFF CACHE BOOL "")
set(FEATURE_direct2d OFF CACHE BOOL "")
# Bundled third-party code only: nothing from the host may slip in.
foreach(library zlib pcre2 harfbuzz png doubleconversion libb2 textmarkdownreader)
  set(FEATURE_system_${library} OFF CACHE BOOL "")
endforeach()
