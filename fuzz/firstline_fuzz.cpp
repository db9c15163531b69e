// SPDX-License-Identifier: GPL-3.0-or-later
// ReadFirstLine on a file of any bytes: exactly the visible text up to the
// first LF, carriage returns dropped.
#include "exercise/datafiles.h"
#include "fuzz/fuzzsupport.h"
#include "fuzz/textlines.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PutFile(InputFile, bytes);
    Require(ReadFirstLine(InputFile) == FirstLine(bytes), "the first line is the text up to the first LF without CRs");
    return 0;
}
