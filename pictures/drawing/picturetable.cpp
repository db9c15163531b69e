#include "picturedrawing.h"

#include "pictures/drawing/jpegwriter.h"

#include <QFile>
#include <QImageWriter>
#include <QtGlobal>

namespace pictures {

namespace {

// One row a picture; the build reads the file names from these rows, so each
// row stays on one line and starts with its quoted file name.
const Picture Pictures[] = {
    {"coursebanner.jpg", CourseBannerSize, FileFormat::Jpeg, DrawCourseBanner},
    {"testbanner.png", {3937, 748}, FileFormat::Png, DrawTestBanner},
    {"book.png", {101, 65}, FileFormat::Png, DrawBookGlyph},
    {"star.png", {85, 73}, FileFormat::Png, DrawStarGlyph},
    {"sheet.png", {54, 70}, FileFormat::Png, DrawSheetGlyph},
    {"quiz.png", {59, 57}, FileFormat::Png, DrawQuizGlyph},
    {"arrow.png", {118, 39}, FileFormat::Png, DrawArrowGlyph},
    {"door.png", {37, 78}, FileFormat::Png, DrawDoorGlyph},
    {"topic.png", {78, 37}, FileFormat::Png, DrawTopicGlyph},
    {"check.png", {237, 74}, FileFormat::Png, DrawCheckGlyph},
    {"splash.jpg", SplashSize, FileFormat::Jpeg, DrawSplash},
    {"wrong.png", {2383, 2301}, FileFormat::Png, DrawWrongAnswer},
    {"referencesheet.png", ReferenceSheetSize, FileFormat::Png, DrawReferenceSheet},
    {"studyguide.png", StudyGuideSize, FileFormat::Png, DrawStudyGuide},
    {"icon.png", {32, 32}, FileFormat::Png, DrawIcon},
    {"icon.ico", {32, 32}, FileFormat::Icon, DrawIcon},
};

constexpr int JpegQuality = 92;
constexpr int DotsPerMeter = 3780;  // 96 dots per inch, the size the windows are designed at

// Baseline colour JPEG at JpegQuality, with the image's density in dots per inch.
QByteArray EncodeColourJpeg(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    return EncodeJpeg({rgb.size(), 3, JCS_RGB}, JpegQuality, [&rgb](int y) { return rgb.constScanLine(y); },
                      [&rgb](jpeg_compress_struct& info) {
                          info.density_unit = 1;  // dots per inch
                          info.X_density = static_cast<UINT16>(qRound(rgb.dotsPerMeterX() * 0.0254));
                          info.Y_density = static_cast<UINT16>(qRound(rgb.dotsPerMeterY() * 0.0254));
                      });
}

}  // namespace

std::span<const Picture> PictureTable() {
    return Pictures;
}

bool WritePicture(const QImage& image, FileFormat format, const QString& path) {
    QImage stored = image;
    stored.setDotsPerMeterX(DotsPerMeter);
    stored.setDotsPerMeterY(DotsPerMeter);
    if (format == FileFormat::Jpeg) {
        QFile file(path);
        const QByteArray bytes = EncodeColourJpeg(stored);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    QImageWriter writer(path, format == FileFormat::Png ? "png" : "ico");
    return writer.write(stored);
}

void DrawWithoutDisplay() {
#ifdef VELMORA_OFFSCREEN
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

}  // namespace pictures
