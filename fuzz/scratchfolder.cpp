// SPDX-License-Identifier: GPL-3.0-or-later
// The start of every target that reads files: a scratch working folder.
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    EnterScratchFolder();
    return 0;
}
