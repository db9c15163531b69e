// SPDX-License-Identifier: GPL-3.0-or-later
// Picture loading: the window framework's pictures come from data-folder files
// or from bytes built into the program, as Windows bitmaps or JPEG images.
// A picture is returned only once it has been decoded completely; a missing,
// damaged, truncated or oversized file is a PictureError and never a partial
// picture, so the picture shown before can stay on screen.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A picture load failure. Message (also what()) is the exact UTF-8 text the
// error box shows, without a final full stop.
struct PictureError : std::exception {
    std::string Message;

    explicit PictureError(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
};

// The most pixels a picture may have (256 MB at four bytes a pixel). A header
// that claims more fails before anything is allocated.
constexpr qint64 MaxPicturePixels = qint64(1) << 26;

// Loads a picture from a composed data path ("data\pict\logo.jpg": backslashes,
// letter case of the names aside) by its extension, letter case aside: ".bmp"
// as a Windows bitmap, ".jpg" and ".jpeg" as JPEG. The extension is judged
// before the file is opened. Throws PictureError with one of:
//  - "Unknown picture file extension (.<ext>)", ext as written in the name;
//  - "Cannot open file \"<absolute native path>\". <system text>" when the file
//    is missing or cannot be read (strerror on Linux, FormatMessage on Windows,
//    without a final full stop);
//  - "Bitmap image is not valid" for a .bmp file that is no complete bitmap;
//  - "JPEG error #<code>" for a .jpg file that libjpeg rejects or warns about,
//    code being libjpeg's message code (JERR_IMAGE_TOO_BIG for a picture over
//    MaxPicturePixels, JERR_BAD_PROGRESSION for one whose scans would take
//    too long to decode).
// A file is read only as far as its picture needs: one whose first bytes start
// no picture of its kind is not read further, however large. An unchanged file
// loaded again gives the picture, or the failure, it gave before without being
// decoded again.
QImage LoadPictureFile(const std::string& composedPath);

// Starts decoding the picture files at these composed paths on threads of Qt's
// pool, so that LoadPictureFile, asked for one of them later, waits at most for
// the rest of its decoding. LoadPictureFile takes what the decoding gave (the
// picture, or the failure with its message) only if the file is unchanged
// since the decoding started, else it decodes the file itself; so each load
// gives what it would have given alone, in the order the loads are made. Paths
// with an unknown extension, files decoded already and files being decoded
// are passed over, and so is a path that cannot even be resolved (its load
// reports the failure); nothing is thrown. The newest few are kept; older ones
// no load asked for are dropped.
void PrefetchPictureFiles(const std::vector<std::string>& composedPaths);

// Drops the pictures decoded ahead that no load has taken (their decoding
// ends on its own).
void DropPrefetchedPictures();

// The same decoders on bytes already in memory (pictures built into the
// program, fuzz targets). format is "bmp", "jpg" or "jpeg", letter case aside.
// Fails as LoadPictureFile does once the file is read.
//
// Formats: an uncompressed 24-bit bitmap comes as Format_RGB888, three bytes a
// pixel as in the file; any other bitmap keeps the format Qt's reader gives
// (Format_Mono or Format_Indexed8 for palette bitmaps, Format_RGB32 or
// Format_ARGB32 else); a JPEG comes as Format_RGB32, or Format_Grayscale8 for
// a grayscale JPEG.
QImage DecodePicture(const QByteArray& bytes, std::string_view format);

// The picture's size from its header alone, without decoding the pixels (to
// decode built-in pictures only when first drawn). Throws PictureError as
// DecodePicture does for a header it rejects; a picture whose size is known may
// still fail to decode.
QSize PictureSize(const QByteArray& bytes, std::string_view format);
