// SPDX-License-Identifier: GPL-3.0-or-later
// Everything a window unit needs of the window framework.
#pragma once

#include "framework/ansi.h"
#include "framework/application.h"
#include "framework/controls.h"
#include "framework/forms.h"
#include "framework/graphics.h"
#include "framework/screen.h"
