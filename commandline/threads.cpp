// SPDX-License-Identifier: GPL-3.0-or-later
#include "commandline/threads.h"

#include "commandline/systemlanguage.h"

#include <system_error>
#include <thread>

// Finds out by trying: std::thread's constructor throws std::system_error when no thread can be
// started. The empty thread is joined at once, because destroying a joinable one ends the program.
// NoThreadMessage only words the refusal and tests nothing itself.
bool ThreadsRefused() {
    try {
        std::thread([] {}).join();
        return false;
    } catch (const std::system_error&) {
        return true;
    }
}

std::string NoThreadMessage(const std::string& program) {
    return program + InSystemLanguage(
                         ": the system gives the program no thread to draw its windows with (the user's processes "
                         "may be at their limit); close some programs and start it again",
                         ": система не даёт программе потоков, чтобы нарисовать окна (возможно, достигнут предел "
                         "числа процессов пользователя); закройте часть программ и запустите её снова");
}
