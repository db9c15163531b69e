// SPDX-License-Identifier: GPL-3.0-or-later
// velmora-draw-icons OUTDIR: draws the application icon into an icon theme
// tree under OUTDIR, as the desktop looks for it: hicolor/NxN/apps/velmora.png
// at every size the menus and docks ask for, and hicolor/scalable/apps/velmora.svg.
// The build runs it; it needs no display.
#include "pictures/drawing/picturedrawing.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char* argv[]) {
    pictures::DrawWithoutDisplay();
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: velmora-draw-icons OUTDIR\n");
        return 2;
    }
    const QDir theme(arguments[1] + QStringLiteral("/hicolor"));
    for (const int size : pictures::IconSizes) {
        const QString path = theme.filePath(QStringLiteral("%1x%1/apps/velmora.png").arg(size));
        if (!QDir().mkpath(QFileInfo(path).path()) ||
            !pictures::WritePicture(pictures::DrawIcon(QSize(size, size)), pictures::FileFormat::Png, path)) {
            std::fprintf(stderr, "velmora-draw-icons: cannot write %s\n", qUtf8Printable(path));
            return 1;
        }
    }
    const QString scalable = theme.filePath(QStringLiteral("scalable/apps/velmora.svg"));
    if (!Write(scalable, pictures::IconSvg())) {
        std::fprintf(stderr, "velmora-draw-icons: cannot write %s\n", qUtf8Printable(scalable));
        return 1;
    }
    return 0;
}
