// SPDX-License-Identifier: GPL-3.0-or-later
// Leaves the calling process no thread beyond its own, as for a user at the
// limit of their processes. The limit does not bind root, who becomes the user
// nobody first. Linux's; meant for a child process about to run the code
// under test, which it ends with status 3 or 4 when it cannot be set.
#pragma once

#ifndef _WIN32
#include <cstdlib>

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

inline void RefuseThreads() {
    constexpr uid_t Nobody = 65534;
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
        std::_Exit(3);
    const rlimit one{1, 1};
    if (::setrlimit(RLIMIT_NPROC, &one) != 0) std::_Exit(4);
}
#endif
