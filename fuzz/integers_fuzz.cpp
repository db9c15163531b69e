// SPDX-License-Identifier: GPL-3.0-or-later
// ReadIntegers on a file of any bytes: the numbers, or IoError 106 for a token
// that is no integer; never anything else, since the file is there.
#include "exercise/datafiles.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PutFile(InputFile, std::string_view(reinterpret_cast<const char*>(data), size));
    constexpr int Count = 4;  // past the two the position file holds
    try {
        Require(ReadIntegers(InputFile, Count).size() == Count, "ReadIntegers gives count numbers");
    } catch (const IoError& error) {
        Require(error.Code == 106, "a file that opens fails only with Invalid numeric input");
    }
    return 0;
}
