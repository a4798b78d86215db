#pragma once

#include <QString>
#include <QUrl>

// Every QML file of the app is compiled into the "Lumora" module; a view is named by its path
// under src/, e.g. qmlView("features/splash/SplashScreenView.qml").
[[nodiscard]] inline QUrl qmlView(const QString& pathUnderSrc) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Lumora/") + pathUnderSrc);
}
