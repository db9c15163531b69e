// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive tools (screen readers) learn of the program's own controls,
// which Qt would otherwise offer as unnamed fillers: a speed button is a
// button named by its caption, with a press action; a label is static text
// named by its caption; a picture is a graphic and a panel a separator; the
// answer box's frame is a group. A name set with setAccessibleName (a
// glyph-only button's purpose, a picture's description) goes before all.
#pragma once

// Installs the interfaces once; every form and control calls it when it is
// created.
void InstallControlAccessibility();
