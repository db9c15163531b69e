// SPDX-License-Identifier: GPL-3.0-or-later
// The cursor decoder on any bytes: nothing, or a picture of the default size
// with its hot spot inside.
#include "framework/cursorfile.h"
#include "fuzz/fuzzsupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Not copied, so a read past the end is a report of its own.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto cursor = DecodeCursor(bytes, 32);
    if (!cursor) return 0;
    Require(cursor->Image.size() == QSize(32, 32) && cursor->Image.format() == QImage::Format_ARGB32,
            "a cursor comes as a 32 x 32 ARGB32 picture");
    Require(cursor->Image.rect().contains(cursor->HotSpot), "the hot spot is inside the picture");
    return 0;
}
