#include "readingfieldstyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOption>

void ReadingFieldStyle::apply(const QList<QLineEdit *> &fields, QObject *owner)
{
    // A style of the same kind as the application's for everything but the frames.
    auto *style = new ReadingFieldStyle(QApplication::style()->objectName());
    style->setParent(owner);
    for (QLineEdit *field : fields) {
        field->setStyle(style);
        field->setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

void ReadingFieldStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                      QPainter *painter, const QWidget *widget) const
{
    if (element != PE_PanelLineEdit || !widget || !widget->parentWidget() ||
        option->rect != widget->rect()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    painter->drawPixmap(option->rect.topLeft(), pictureFor(option, widget));
}

const QPixmap &ReadingFieldStyle::pictureFor(const QStyleOption *option, const QWidget *field) const
{
    const QWidget *parent = field->parentWidget();
    const qreal pixelRatio = field->devicePixelRatioF();
    Picture &picture = m_pictures[field];
    if (!picture.pixmap.isNull() && picture.geometry == field->geometry() &&
        picture.state == int(option->state) && picture.paletteKey == option->palette.cacheKey() &&
        picture.parentPaletteKey == parent->palette().cacheKey() &&
        picture.pixelRatio == pixelRatio)
        return picture.pixmap;

    picture.geometry = field->geometry();
    picture.state = int(option->state);
    picture.paletteKey = option->palette.cacheKey();
    picture.parentPaletteKey = parent->palette().cacheKey();
    picture.pixelRatio = pixelRatio;
    picture.pixmap = QPixmap(option->rect.size() * pixelRatio);
    picture.pixmap.setDevicePixelRatio(pixelRatio);
    // What the group box shows under the field (its background and its own painting, none of
    // its children), then the frame as the application's style draws it.
    const_cast<QWidget *>(parent)->render(&picture.pixmap, QPoint(), QRegion(picture.geometry),
                                          QWidget::DrawWindowBackground);
    QPainter painter(&picture.pixmap);
    QProxyStyle::drawPrimitive(PE_PanelLineEdit, option, &painter, field);
    return picture.pixmap;
}
