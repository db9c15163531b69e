// SPDX-License-Identifier: GPL-3.0-or-later
// The icon theme the build writes and the package installs: the icon's drawing
// at each of its sizes, and the scalable icon.
#include "pictures/drawing/picturedrawing.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(IconTheme, HoldsTheDrawingAtEverySizeAndTheScalableIcon) {
    const QDir theme(QStringLiteral(VELMORA_ICON_THEME));
    for (const int size : pictures::IconSizes) {
        SCOPED_TRACE(size);
        const QImage icon(theme.filePath(QStringLiteral("%1x%1/apps/velmora.png").arg(size)));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32),
                  pictures::DrawIcon({size, size}).convertToFormat(QImage::Format_ARGB32));
    }
    QFile scalable(theme.filePath(QStringLiteral("scalable/apps/velmora.svg")));
    ASSERT_TRUE(scalable.open(QIODevice::ReadOnly));
    EXPECT_EQ(scalable.readAll(), pictures::IconSvg());
}

}  // namespace
