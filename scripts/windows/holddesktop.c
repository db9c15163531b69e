// SPDX-License-Identifier: GPL-3.0-or-later
/* Opens wine's desktop and holds it open until the wine session ends.
 *
 * Wine runs the desktop as a process of its own, started by the first program
 * that needs it, and closes it soon after the last one ends. Started by a test,
 * it would inherit that test's output and ctest would wait for it. This
 * program opens it first, with an output nobody waits on, and says "open"
 * once the desktop is there. */
#include <stdio.h>
#include <windows.h>

int main(void)
{
    if (!GetDesktopWindow())
        return 1;
    puts("open");
    fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
