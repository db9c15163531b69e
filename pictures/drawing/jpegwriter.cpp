// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/drawing/jpegwriter.h"

#include <cstdlib>

namespace pictures {

// Compresses an image in memory, asking row(y) for one scanline at a time, so the caller need not
// hold the rows in one block. The order of the settings matters: jpeg_set_defaults reads the input
// colour space and overwrites earlier choices, so the quality and adjust come after it.
QByteArray EncodeJpeg(const JpegInput& input, int quality, const std::function<const JSAMPLE*(int y)>& row,
                      const std::function<void(jpeg_compress_struct&)>& adjust) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    // Given a null buffer, libjpeg allocates and grows its own; output and outputSize are final
    // only after jpeg_finish_compress, and the buffer is then ours to free.
    jpeg_mem_dest(&info, &output, &outputSize);

    info.image_width = static_cast<JDIMENSION>(input.Size.width());
    info.image_height = static_cast<JDIMENSION>(input.Size.height());
    info.input_components = input.Components;
    info.in_color_space = input.ColorSpace;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (adjust) adjust(info);

    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {const_cast<JSAMPLE*>(row(static_cast<int>(info.next_scanline)))};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    QByteArray bytes(reinterpret_cast<const char*>(output), static_cast<qsizetype>(outputSize));
    std::free(output);
    return bytes;
}

}  // namespace pictures
