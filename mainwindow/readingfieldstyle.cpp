// SPDX-License-Identifier: GPL-3.0-or-later
#include "readingfieldstyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>

// Gives a group of fields one shared style, which then answers their frame painting from two
// caches. drawPrimitive() takes a field's picture from pictureFor(), which on a miss cuts the
// background out of backdropOf() and draws the frame over it. Each cache entry holds the values it
// was made for and is redrawn in place once one of them differs.
void ReadingFieldStyle::apply(const QList<QLineEdit *> &fields, QObject *owner)
{
    // A style of the same kind as the application's for everything but the frames.
    auto *style = new ReadingFieldStyle(QApplication::style()->objectName());
    // QWidget::setStyle() takes no ownership, so the style needs a parent to delete it.
    style->setParent(owner);
    for (QLineEdit *field : fields) {
        field->setStyle(style);
        field->setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

void ReadingFieldStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                      QPainter *painter, const QWidget *widget) const
{
    // A picture covers a whole field, so a panel drawn for any other rectangle goes to the base
    // style.
    if (element != PE_PanelLineEdit || !widget || !widget->parentWidget() ||
        option->rect != widget->rect()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    painter->drawPixmap(option->rect.topLeft(), pictureFor(option, widget));
}

const QPixmap &ReadingFieldStyle::backdropOf(const QWidget *parent, qreal pixelRatio) const
{
    Backdrop &backdrop = m_backdrops[parent];
    // A null pixmap marks an entry that operator[] has just inserted.
    if (backdrop.pixmap.isNull() || backdrop.size != parent->size() ||
        backdrop.paletteKey != parent->palette().cacheKey() || backdrop.pixelRatio != pixelRatio) {
        backdrop.size = parent->size();
        backdrop.paletteKey = parent->palette().cacheKey();
        backdrop.pixelRatio = pixelRatio;
        // Sized in device pixels: a 200 x 100 parent at ratio 1.5 needs 300 x 150.
        backdrop.pixmap = QPixmap(parent->size() * pixelRatio);
        backdrop.pixmap.setDevicePixelRatio(pixelRatio);
        // The group box and its background alone, none of its children: once for all fields.
        const_cast<QWidget *>(parent)->render(&backdrop.pixmap, QPoint(), QRegion(),
                                              QWidget::DrawWindowBackground);
    }
    return backdrop.pixmap;
}

const QPixmap &ReadingFieldStyle::pictureFor(const QStyleOption *option, const QWidget *field) const
{
    const QWidget *parent = field->parentWidget();
    const qreal pixelRatio = field->devicePixelRatioF();
    // Stays valid below, since backdropOf() inserts into the other hash only.
    Picture &picture = m_pictures[field];
    // The geometry includes the position: a field that moves lies over another part of the
    // backdrop.
    if (!picture.pixmap.isNull() && picture.geometry == field->geometry() &&
        picture.state == int(option->state) && picture.paletteKey == option->palette.cacheKey() &&
        picture.parentPaletteKey == parent->palette().cacheKey() &&
        picture.pixelRatio == pixelRatio && picture.parentSize == parent->size())
        return picture.pixmap;

    picture.geometry = field->geometry();
    picture.state = int(option->state);
    picture.paletteKey = option->palette.cacheKey();
    picture.parentPaletteKey = parent->palette().cacheKey();
    picture.pixelRatio = pixelRatio;
    picture.parentSize = parent->size();
    // What the group box shows under the field, then the frame as the application's style
    // draws it.
    const QRect source(picture.geometry.topLeft() * pixelRatio,
                       picture.geometry.size() * pixelRatio);
    // copy() counts in device pixels: at ratio 2, a field at (10, 20) is cut from (20, 40).
    picture.pixmap = backdropOf(parent, pixelRatio).copy(source);
    picture.pixmap.setDevicePixelRatio(pixelRatio);
    QPainter painter(&picture.pixmap);
    // The base is called directly, as this class's override would lead back here.
    QProxyStyle::drawPrimitive(PE_PanelLineEdit, option, &painter, field);
    return picture.pixmap;
}
