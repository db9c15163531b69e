// SPDX-License-Identifier: GPL-3.0-or-later
// Copies a course folder with every bitmap stored at 24 bits a pixel, as the
// course was stored before its bitmaps were made compact, for the cold
// start-up benchmark to compare the two.
//   velmora-truecolour-course FROM TO
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FROM TO\n", argv[0]);
        return 2;
    }
    const std::filesystem::path from = argv[1], to = argv[2];
    std::filesystem::remove_all(to);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
        const std::filesystem::path target = to / std::filesystem::relative(entry.path(), from);
        if (entry.is_directory()) {
            std::filesystem::create_directories(target);
            continue;
        }
        std::filesystem::create_directories(target.parent_path());
        const std::string extension = entry.path().extension().string();
        if (extension != ".bmp" && extension != ".BMP") {
            std::filesystem::copy_file(entry.path(), target);
            continue;
        }
        // Qt writes a picture of more than 256 colours as a 24-bit bitmap.
        const QImage picture(QString::fromStdString(entry.path().string()));
        if (picture.isNull() ||
            !picture.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(target.string()), "BMP")) {
            std::fprintf(stderr, "cannot copy %s at 24 bits a pixel\n", entry.path().c_str());
            return 1;
        }
    }
    return 0;
}
