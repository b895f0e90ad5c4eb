#include "pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace ui {

namespace {

QIcon Draw(const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    return QIcon(pixmap);
}

void CircularArrow(QPainter &p, const QColor &color)
{
    p.setPen(QPen(color, 2));
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 280 * 16);
    QPainterPath head;
    head.moveTo(10, 0.5);
    head.lineTo(14.5, 3.5);
    head.lineTo(9.5, 6.5);
    head.closeSubpath();
    p.fillPath(head, color);
}

} // namespace

QIcon ToolsPicture()
{
    return Draw([](QPainter &p) {
        p.setPen(QPen(QColor(90, 90, 90), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 12), QPointF(11, 5)); // wrench handle
        p.setPen(QPen(QColor(90, 90, 90), 2));
        p.drawEllipse(QRectF(9.5, 1.5, 5, 5));
        p.setPen(QPen(QColor(160, 60, 20), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12)); // screwdriver
    });
}

QIcon RefreshPicture()
{
    return Draw([](QPainter &p) { CircularArrow(p, QColor(0, 128, 0)); });
}

QIcon CheckPicture()
{
    return Draw([](QPainter &p) {
        p.setPen(QPen(QColor(0, 64, 200), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(2, 8), QPointF(6, 12), QPointF(14, 3)}));
    });
}

QIcon DoorPicture()
{
    return Draw([](QPainter &p) {
        p.fillRect(QRectF(3, 1, 9, 14), QColor(120, 70, 20));
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(QRectF(3.5, 1.5, 8, 13));
        p.fillRect(QRectF(9, 8, 2, 2), QColor(230, 200, 0));
    });
}

QIcon FolderPicture()
{
    return Draw([](QPainter &p) {
        p.setPen(QPen(QColor(150, 110, 0), 1));
        p.setBrush(QColor(240, 200, 40));
        p.drawRect(QRectF(1.5, 4.5, 11, 9));
        p.setBrush(QColor(255, 230, 100));
        p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(12.5, 13.5), QPointF(1.5, 13.5)}));
    });
}

QIcon PenPicture()
{
    return Draw([](QPainter &p) {
        p.setPen(QPen(QColor(20, 20, 120), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 12), QPointF(13, 3));
        p.setPen(QPen(QColor(230, 180, 140), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 14), QPointF(6, 12)); // the hand
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(1, 15), QPointF(9, 15));
    });
}

QIcon TestPicture()
{
    return Draw([](QPainter &p) {
        CircularArrow(p, QColor(200, 0, 0));
        p.setPen(QPen(QColor(200, 0, 0), 2));
        p.drawLine(QPointF(8, 5), QPointF(8, 9));
        p.drawPoint(QPointF(8, 11.5));
    });
}

} // namespace ui
