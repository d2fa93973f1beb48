// What the window system gives a widget test: the screen's work area and a mouse drag.
#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

inline QRect WorkArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A press, a move to a point on the screen and a release, as the window system delivers a drag.
inline void DragWindow(QWidget& target, QPoint localPress, QPoint globalTo) {
    const QPoint globalFrom = target.mapToGlobal(localPress);
    QMouseEvent press(QEvent::MouseButtonPress, localPress, globalFrom, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    QMouseEvent move(QEvent::MouseMove, target.mapFromGlobal(globalTo), globalTo, Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, target.mapFromGlobal(globalTo), globalTo, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
}
