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

#include <cstddef>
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

// Where a picture is drawn: at its own size, or with Stretch scaled to fill
// Area; with Proportional too it keeps its aspect ratio (sizes truncated).
struct DrawnArea {
    QSize Area;
    bool Stretch = false;
    bool Proportional = false;

    // The size a picture of this size is drawn at.
    QSize SizeFor(QSize picture) const;
    // Whether the picture, decoded at the size decoded, covers that size.
    bool CoveredBy(QSize decoded, QSize picture) const;
};

// A picture loaded to be drawn in an area. A JPEG drawn smaller than it is
// is decoded at the smallest of libjpeg's scales (eighths of its size) that
// still covers the size it is drawn at, and its file's bytes are kept, a
// fraction of its pixels, to decode it again larger should the area grow.
struct FilePicture {
    QImage Image;
    QSize FullSize;   // the picture's own size
    QByteArray Jpeg;  // empty where Image is the picture at its own size
};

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
// no picture of its kind is not read further, however large. A file loaded
// again while it is unchanged (the same FileIdentity, framework/filebytes.h:
// one moved over it or rewritten in place is another, whatever its size and
// time) fails as it failed before, or gives the picture it gave while that is
// still held, without being decoded again; a failure to open a file is never
// kept.
//
// With an area, a JPEG is decoded only as large as the area needs (the whole
// file is decoded all the same, so a damaged one fails as it would at full
// size); a picture held from an earlier load is shared where it covers the
// area, else decoded again larger from its kept bytes.
FilePicture LoadPictureFile(const std::string& composedPath, const DrawnArea& area);
QImage LoadPictureFile(const std::string& composedPath);  // at its own size

// The picture decoded again from its kept bytes to cover the area as a load
// would; picture itself where it covers the area already. Throws PictureError
// only where memory runs out.
FilePicture CoverArea(const FilePicture& picture, const DrawnArea& area);

// A picture to decode ahead, to be drawn in Area.
struct PictureAhead {
    std::string Path;  // a composed data path
    DrawnArea Area;

    PictureAhead(std::string path, DrawnArea area = {}) : Path(std::move(path)), Area(area) {}
    PictureAhead(const char* path, DrawnArea area = {}) : Path(path), Area(area) {}
};

// Decodes the picture files at these composed paths, each for its area, ahead
// of their loads, in this order, two at a time, on threads of the program's own (Qt's pool is
// left to Qt's smooth scaling, which the main thread waits for), in place
// of those asked for before: what is decoded, or waits to be, is only what the
// last call asked for; a picture no longer asked for is dropped, its decoding
// stopped or never begun. Paths with an unknown extension, files decoded
// already and a path that cannot even be resolved (its load reports the
// failure) are passed over; nothing is thrown.
//
// LoadPictureFile, asked for one of them, takes what its decoding gave (the
// picture, or the failure with its message) only if that is what the load
// alone would give now: the file was opened and is still the same, unchanged
// file (a picture decoded for a smaller area is decoded again larger from its
// bytes). Else, and when the decoding has not begun (the threads busy with
// other files, or refused by the system), the load decodes the file itself:
// it waits at most for the rest of a decoding under way. So each load gives
// what it would have given alone, in the order the loads are made. As the
// application object goes, the pictures decoded ahead are dropped and the
// decoding under way is stopped and waited for.
void PrefetchPictureFiles(const std::vector<PictureAhead>& pictures);

// Drops the pictures decoded ahead that no load has taken, as a call with no
// paths does.
void DropPrefetchedPictures();

// For tests and benchmarks: waits until the pictures asked for ahead are
// decoded, as they are while the pupil reads a question. (Where the system
// refuses the decoding threads, for ever.)
void WaitForPicturesDecodedAhead();

// For tests, what decoding ahead holds and has done.
struct DecodingAheadCounts {
    std::size_t Pending = 0;  // pictures asked for that no load took and no later call dropped
    int Decoding = 0;         // pictures being decoded now
    int Completed = 0;        // decodings run to their end, to a picture or a failure, since the start
};
DecodingAheadCounts CountDecodingAhead();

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
