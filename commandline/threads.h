// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the program can start a thread. Qt draws large pictures and patterned
// fills on threads of its own and waits for them: where the system refuses
// every thread (a user at the limit of their processes), the first window
// drawn would wait for ever. So the program asks first.
#pragma once

#include <string>

// True when the system refuses to start a thread now.
bool ThreadsRefused();

// "<program>: the system gives the program no thread ..." in the system's
// language, one line.
std::string NoThreadMessage(const std::string& program);
