# SPDX-License-Identifier: GPL-3.0-or-later
# What the Windows build of Qt holds: the modules Velmora uses (Core, Gui,
# Widgets, Test) with the Windows platform plugin and style, linked statically;
# everything else is left out to keep the build short. Read by
# scripts/windows/build-libs.sh as cmake's initial cache.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "")
set(CMAKE_BUILD_TYPE Release CACHE STRING "")

set(left_out
  QT_BUILD_EXAMPLES QT_BUILD_TESTS QT_BUILD_BENCHMARKS
  # the modules Velmora does not use
  FEATURE_concurrent FEATURE_dbus FEATURE_network FEATURE_opengl FEATURE_printsupport FEATURE_sql FEATURE_xml
  # Velmora decodes JPEG with its own libjpeg; Qt's plugin would bring a second
  # copy of the library into the same program.
  FEATURE_jpeg
  # Debian's source leaves out the Wintab header that tablet input needs.
  FEATURE_tabletevent
  # Widgets, dialogs, text formats and pictures Velmora and its tests never
  # use: a static library holds them for nothing, and building them takes a
  # tenth of the build. (Qt's own compatibility code needs the main window's
  # menus and tool bars, the Windows style the tab widget and the input dialog;
  # the tests read the program's icon file with Qt's own ICO reader.)
  FEATURE_graphicsview FEATURE_mdiarea FEATURE_calendarwidget FEATURE_datetimeedit FEATURE_dial
  FEATURE_lcdnumber FEATURE_dockwidget FEATURE_toolbox FEATURE_undoview FEATURE_columnview
  FEATURE_wizard FEATURE_colordialog FEATURE_fontdialog FEATURE_filedialog FEATURE_progressdialog
  FEATURE_errormessage FEATURE_keysequenceedit FEATURE_fontcombobox FEATURE_syntaxhighlighter
  FEATURE_splashscreen FEATURE_treewidget FEATURE_tablewidget
  FEATURE_pdf FEATURE_movie FEATURE_textodfwriter FEATURE_textmarkdownreader FEATURE_textmarkdownwriter
  FEATURE_gif FEATURE_imageformat_ppm FEATURE_imageformat_xbm FEATURE_undocommand
  # Text is drawn by the Windows font engines: no FreeType, no fontconfig.
  FEATURE_freetype
  FEATURE_vulkan FEATURE_zstd FEATURE_icu FEATURE_direct2d
  # Bundled third-party code only: nothing from the host may slip in.
  FEATURE_system_zlib FEATURE_system_pcre2 FEATURE_system_harfbuzz FEATURE_system_png
  FEATURE_system_doubleconversion FEATURE_system_libb2 FEATURE_system_textmarkdownreader
)
foreach(option IN LISTS left_out)
  set(${option} OFF CACHE BOOL "")
endforeach()
