// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the live reading fields, drawn from pictures instead of anew on every repaint.
//
// Repainting a changed reading field costs Qt two antialiased rounded rectangles (its frame)
// and, because the corners of the frame let the group box show through, a repaint of the group
// box beneath it, frame and title included; together some two thirds of a frame of live
// readings. This style draws a field's frame from a picture of the frame together with what
// its group box shows under the field, taken once for each look (enabled or not, focused,
// hovered, palette, size, pixel ratio; the group box itself is pictured once for all its
// fields); everything else, the text above all, is drawn by the application's own style. The
// fields then paint every pixel themselves, so Qt leaves their group box alone.
#pragma once

#include <QHash>
#include <QPixmap>
#include <QProxyStyle>

class QLineEdit;

class ReadingFieldStyle : public QProxyStyle
{
public:
    // Gives the fields this style; the style belongs to `owner`.
    static void apply(const QList<QLineEdit *> &fields, QObject *owner);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    explicit ReadingFieldStyle(const QString &baseStyleKey) : QProxyStyle(baseStyleKey) {}

    // What a group box shows without its children, and what it was taken for.
    struct Backdrop
    {
        QPixmap pixmap;
        QSize size;
        qint64 paletteKey = 0;
        qreal pixelRatio = 0;
    };
    // A picture of the field's frame on its backdrop, and what it was taken for.
    struct Picture
    {
        QPixmap pixmap;
        QRect geometry;
        QSize parentSize;
        int state = 0;
        qint64 paletteKey = 0;
        qint64 parentPaletteKey = 0;
        qreal pixelRatio = 0;
    };
    const QPixmap &backdropOf(const QWidget *parent, qreal pixelRatio) const;
    const QPixmap &pictureFor(const QStyleOption *option, const QWidget *field) const;

    mutable QHash<const QWidget *, Backdrop> m_backdrops;
    mutable QHash<const QWidget *, Picture> m_pictures;
};
