// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/jpegdecoder.h"

#include "framework/picturefile.h"

#include <QtGlobal>

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <string>

#include <jerror.h>
#include <jpeglib.h>

namespace {

[[noreturn]] void Fail(int code) { throw PictureError("JPEG error #" + std::to_string(code)); }

// libjpeg reports through these hooks; every way out of a failing libjpeg call
// is a longjmp back to the guard in Decompressor::Guarded.
struct ErrorManager {
    jpeg_error_mgr Base;  // first, so libjpeg's pointer to it points to the whole
    std::jmp_buf Escape;
};

// 64-bit MinGW's setjmp hands longjmp its frame to unwind to the Windows way,
// which also runs the C++ clean-ups of the frame it lands in: the picture and
// the decompressor would be destroyed twice, once more by the exception that
// follows. Without a frame, longjmp only jumps, as it does elsewhere.
#if defined(__MINGW64__)
#define SET_ESCAPE(buffer) _setjmp((buffer), nullptr)
#else
#define SET_ESCAPE(buffer) setjmp(buffer)
#endif

[[noreturn]] void EscapeToGuard(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->Escape, 1);
}

// A warning (level -1) means truncated or corrupt data: it fails the picture
// like an error, so no partial or grey-filled picture is ever shown. Trace
// messages (level 0 and up) are dropped.
void OnMessage(j_common_ptr info, int level) {
    if (level < 0) EscapeToGuard(info);
}

void DropMessage(j_common_ptr) {}

// The decoding work so far, kept beside libjpeg's progress hook, and whether
// to stop it.
struct WorkMonitor {
    jpeg_progress_mgr Base;  // first, so libjpeg's pointer to it points to the whole
    int CountedScans = 0;
    qint64 ScanBlocks = 0;
    const StopFlag* Stop = nullptr;
    bool Stopped = false;
};

qint64 BlocksOfScan(const jpeg_decompress_struct& info) {
    qint64 blocks = 0;
    for (int i = 0; i < info.comps_in_scan; ++i)
        blocks += qint64(info.cur_comp_info[i]->width_in_blocks) * info.cur_comp_info[i]->height_in_blocks;
    return blocks;
}

qint64 BlocksOfPicture(const jpeg_decompress_struct& info) {
    qint64 blocks = 0;
    for (int i = 0; i < info.num_components; ++i)
        blocks += qint64(info.comp_info[i].width_in_blocks) * info.comp_info[i].height_in_blocks;
    return blocks;
}

// libjpeg calls this before each step of input, so a new scan is counted
// before any of its data is decoded, and before each batch of rows put out.
void CheckWork(j_common_ptr common) {
    const auto& info = *reinterpret_cast<j_decompress_ptr>(common);
    auto& work = *reinterpret_cast<WorkMonitor*>(common->progress);
    if (StopAsked(work.Stop)) {
        work.Stopped = true;
        EscapeToGuard(common);
    }
    if (work.CountedScans == info.input_scan_number) return;
    work.CountedScans = info.input_scan_number;
    work.ScanBlocks += BlocksOfScan(info);
    if (work.CountedScans > MaxJpegScans || work.ScanBlocks > MaxScanBlocks(BlocksOfPicture(info))) {
        common->err->msg_code = JERR_BAD_PROGRESSION;
        EscapeToGuard(common);
    }
}

// One libjpeg decompression of bytes in memory, destroyed on every way out.
class Decompressor {
public:
    explicit Decompressor(const StopFlag* stop = nullptr) {
        work_.Stop = stop;
        info_.err = jpeg_std_error(&errors_.Base);
        errors_.Base.error_exit = EscapeToGuard;
        errors_.Base.emit_message = OnMessage;
        errors_.Base.output_message = DropMessage;
        work_.Base.progress_monitor = CheckWork;
    }

    // Reads the JPEG header from bytes, which must outlive the decompression.
    void ReadHeader(const QByteArray& bytes) {
        Guarded([&] {
            jpeg_create_decompress(&info_);
            info_.progress = &work_.Base;
            jpeg_mem_src(&info_, reinterpret_cast<const unsigned char*>(bytes.constData()),
                         static_cast<unsigned long>(bytes.size()));
            jpeg_read_header(&info_, TRUE);
        });
    }

    // Safe on a struct that creation left zeroed or half made.
    ~Decompressor() { jpeg_destroy_decompress(&info_); }

    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct& Info() { return info_; }

    // Runs libjpeg calls; a libjpeg error or warning inside them becomes a
    // PictureError with its message code, a stop DecodingStopped. step must
    // hold no object that needs destroying, since a failure leaves it by
    // longjmp.
    template <typename Step>
    void Guarded(Step&& step) {
        if (SET_ESCAPE(errors_.Escape)) {
            if (work_.Stopped) throw DecodingStopped();
            Fail(errors_.Base.msg_code);
        }
        step();
    }

private:
    jpeg_decompress_struct info_{};
    ErrorManager errors_{};
    WorkMonitor work_{};
};

bool IsCmyk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// The output colour space that fills a QImage row directly: grayscale stays
// one byte a pixel; colour comes as 32-bit 0xffRRGGBB words; CMYK comes as
// four bytes a pixel, turned into RGB afterwards in place.
J_COLOR_SPACE OutputSpace(J_COLOR_SPACE jpegSpace) {
    if (jpegSpace == JCS_GRAYSCALE) return JCS_GRAYSCALE;
    if (IsCmyk(jpegSpace)) return JCS_CMYK;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return JCS_EXT_BGRX;
#else
    return JCS_EXT_XRGB;
#endif
}

// Adobe's CMYK JPEGs (the common kind, marked by their APP14 segment) store
// the ink values inverted.
void CmykToRgb(QImage& image, bool inverted) {
    for (int y = 0; y < image.height(); ++y) {
        uchar* const row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const uchar* const ink = row + 4 * x;
            int c = ink[0], m = ink[1], yellow = ink[2], k = ink[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                yellow = 255 - yellow;
                k = 255 - k;
            }
            reinterpret_cast<QRgb*>(row)[x] = qRgb(c * k / 255, m * k / 255, yellow * k / 255);
        }
    }
}

// Sets the smallest scale whose output covers the size the picture is drawn
// at; libjpeg then does the scaling in its inverse DCT, the cheapest place.
void ScaleToCover(jpeg_decompress_struct& info, const DrawnArea& area) {
    const QSize picture(int(info.image_width), int(info.image_height));
    info.scale_denom = 8;
    for (info.scale_num = 1; info.scale_num < 8; ++info.scale_num) {
        jpeg_calc_output_dimensions(&info);
        if (area.CoveredBy(QSize(int(info.output_width), int(info.output_height)), picture)) return;
    }
}

}  // namespace

qint64 MaxScanBlocks(qint64 pictureBlocks) {
    // Every standard progression visits each block at most six times: twice
    // for the DC coefficients of all components, four times for the AC
    // coefficients of one (libjpeg's script for YCbCr visits the chroma blocks
    // only four times). Four times that leaves room for other encoders'
    // scripts; a script of ten times as many scans is refused.
    constexpr qint64 StandardVisits = 6;
    constexpr qint64 Headroom = 4;
    // Thin scans cost some 20 to 50 ns a block: at the bound, scans of one
    // coefficient each over the largest CMYK picture decode in about the time
    // its standard progression takes, a few seconds. Below AlwaysAllowed (under
    // a second), any script passes, so a small picture of many scans decodes.
    constexpr qint64 AlwaysAllowed = qint64(1) << 24;
    return std::max(AlwaysAllowed, Headroom * StandardVisits * pictureBlocks);
}

QImage DecodeJpeg(const QByteArray& bytes, const StopFlag* stop, const DrawnArea& area) {
    Decompressor jpeg(stop);
    jpeg.ReadHeader(bytes);
    jpeg_decompress_struct& info = jpeg.Info();
    if (qint64(info.image_width) * info.image_height > MaxPicturePixels) Fail(JERR_IMAGE_TOO_BIG);

    info.out_color_space = OutputSpace(info.jpeg_color_space);
    jpeg.Guarded([&] {
        ScaleToCover(info, area);
        jpeg_start_decompress(&info);
    });

    const QImage::Format format =
        info.out_color_space == JCS_GRAYSCALE ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
    QImage image(static_cast<int>(info.output_width), static_cast<int>(info.output_height), format);
    if (image.isNull()) Fail(JERR_OUT_OF_MEMORY);

    uchar* const pixels = image.bits();
    const qsizetype rowBytes = image.bytesPerLine();
    jpeg.Guarded([&] {
        constexpr JDIMENSION Batch = 16;
        JSAMPROW rows[Batch];
        while (info.output_scanline < info.output_height) {
            const JDIMENSION first = info.output_scanline;
            const JDIMENSION count = std::min(Batch, info.output_height - first);
            for (JDIMENSION i = 0; i < count; ++i) rows[i] = pixels + (first + i) * rowBytes;
            jpeg_read_scanlines(&info, rows, count);
        }
        jpeg_finish_decompress(&info);
    });

    if (info.out_color_space == JCS_CMYK) CmykToRgb(image, info.saw_Adobe_marker);
    return image;
}

QSize JpegSize(const QByteArray& bytes) {
    Decompressor jpeg;
    jpeg.ReadHeader(bytes);
    return QSize(static_cast<int>(jpeg.Info().image_width), static_cast<int>(jpeg.Info().image_height));
}

void CheckJpegStart(const QByteArray& head) {
    if (head.startsWith("\xFF\xD8")) return;
    Decompressor jpeg;
    jpeg.ReadHeader(head);  // fails at the first marker, as on the whole file
}
