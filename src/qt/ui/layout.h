// Helpers that build the windows' controls at their fixed places.
#pragma once

#include <QIcon>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace ui {

// A control named name at the given place in parent.
template<typename T>
T *Place(QWidget *parent, const char *name, QRect geometry)
{
    auto *control = new T(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(geometry);
    return control;
}

// A push button with a caption and a picture.
inline QPushButton *PictureButton(QWidget *parent, const char *name, const QString &text, const QIcon &picture,
                                  QRect geometry, bool bold)
{
    auto *button = Place<QPushButton>(parent, name, geometry);
    button->setText(text);
    button->setIcon(picture);
    QFont font = button->font();
    font.setBold(bold);
    button->setFont(font);
    return button;
}

} // namespace ui
