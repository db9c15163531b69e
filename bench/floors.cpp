// SPDX-License-Identifier: GPL-3.0-or-later
#include "floors.h"

#include <QImageReader>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include <jpeglib.h>

// Reads whole files into memory and decodes them by the shortest route. PlainJpeg and PlainBmp
// both take their bytes from PlainRead and give a 32-bit QImage. TrueColourCopy goes through Qt
// instead and keeps its results for the life of the process; a bitmap of another kind has to pass
// through it before PlainBmp can read it.
std::string PlainRead(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QImage PlainJpeg(const std::string& path) {
    const std::string bytes = PlainRead(path);
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    // Set before jpeg_create_decompress, which may already report an error through it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // Has to follow jpeg_read_header, which sets a default here. On a little-endian machine BGRX
    // is how Format_RGB32 lies in memory, so libjpeg can write straight into the image's rows.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    QImage image(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

QImage PlainBmp(const std::string& path) {
    const std::string bytes = PlainRead(path);
    const auto field = [&](std::size_t at) {
        int32_t value;
        // Copied because the header's fields do not lie on four-byte boundaries.
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    const int offset = field(10), width = field(18), height = field(22);
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes of pixels and a
    // stride of 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The bottom row is stored first: with a height of 3, y = 0 reads stored row 2.
        const auto* source = reinterpret_cast<const unsigned char*>(bytes.data()) + offset + std::size_t(height - 1 - y) * stride;
        auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, source += 3) target[x] = qRgb(source[2], source[1], source[0]);
    }
    return image;
}

std::string TrueColourCopy(const std::string& path) {
    static QTemporaryDir folder;
    static std::map<std::string, std::string> copies;
    auto& copy = copies[path];
    if (copy.empty()) {
        // The lookup above has already added the entry, so the first copy is named 1.bmp.
        copy = folder.filePath(QString::number(copies.size()) + ".bmp").toStdString();
        const QImage picture = QImageReader(QString::fromStdString(path), "bmp").read();
        if (picture.isNull() || !picture.convertToFormat(QImage::Format_RGB888).save(QString::fromStdString(copy), "BMP"))
            throw std::runtime_error("cannot copy " + path);
    }
    return copy;
}
