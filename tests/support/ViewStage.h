#pragma once

#include "QmlWarningCatcher.h"
#include "core/router/AppRouter.h"
#include "core/ui/QmlView.h"
#include "core/ui/Screen.h"
#include "shared/widgets/CachedImageProvider.h"

#include <QColor>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>

#include <memory>
#include <vector>

// Nothing to set up before the views: a stage for elements that bind to no screen.
struct NoViewWorld {};

// A shown window with the app's QML module and its "cached" image provider, into which a view
// test loads views and takes pictures of them; every Qt warning meanwhile is caught.
//
// `f` is what the views bind to (a fixture with its router and screens). It is built before the
// stage and goes after it: views never outlive the screens they read.
//
// Two ways to load: load(path, screen) shows a screen's view in place of the one before, as the
// app shows one page at a time (`item`); load(path, properties) adds an element over whatever is
// there and keeps it until items.clear() or the end (`items`).
template <class World = NoViewWorld> struct ViewStage {
    // How long a picture waits for bindings, images and animations to settle.
    static constexpr int kSettleMs = 300;

    ViewStage() {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // No fetcher: every address fails, which draws the element's fallback.
        engine.addImageProvider(QStringLiteral("cached"),
                                new CachedImageProvider(images.filePath("images"), {}));
        window.resize(1280, 720);
        window.setColor(QColor(0x07, 0x08, 0x0C));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    ~ViewStage() {
        item.reset();
        items.clear();
    }
    ViewStage(const ViewStage&) = delete;
    ViewStage& operator=(const ViewStage&) = delete;

    QQuickItem* load(const QString& path, Screen* screen) {
        item.reset();
        item.reset(create(qmlView(path), {{QStringLiteral("screen"), QVariant::fromValue(screen)}}));
        if (item) {
            item->setSize(window.contentItem()->size());
        }
        return item.get();
    }

    QQuickItem* load(const QString& path, const QVariantMap& properties = {}) {
        QQuickItem* added = create(qmlView(path), properties);
        if (added) {
            added->setSize(window.contentItem()->size());
            items.emplace_back(added);
        }
        return added;
    }

    // A screen's view as the app's page loads it: a loader already sized to the window that sets
    // its screen afterwards, so the view meets its first size before its screen.
    QQuickItem* loadInALoader(const QString& path, Screen* screen) {
        item.reset();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "Loader {\n"
                          "    property url view\n"
                          "    property var target\n"
                          "    Component.onCompleted: setSource(view, { \"screen\": target })\n"
                          "}\n",
                          QUrl());
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        item.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("view"), qmlView(path)},
             {QStringLiteral("target"), QVariant::fromValue(screen)},
             {QStringLiteral("width"), window.width()},
             {QStringLiteral("height"), window.height()}})));
        EXPECT_NE(item, nullptr) << path.toStdString();
        if (item) {
            item->setParentItem(window.contentItem());
        }
        return item.get();
    }

    // The whole app over `router`: the root view following its pages.
    QQuickItem* loadApp(AppRouter& router) {
        router.setViewAttached(true);
        return load(QStringLiteral("main/IptvApp.qml"),
                    {{QStringLiteral("router"), QVariant::fromValue(&router)}});
    }

    // The window and everything loaded, at a new size.
    void resize(int width, int height) {
        window.resize(width, height);
        if (item) {
            item->setSize(QSizeF(width, height));
        }
        for (const auto& i : items) {
            i->setSize(QSizeF(width, height));
        }
    }

    void run(int ms) { QTest::qWait(ms); }

    // Keeps a picture of what the window shows, for people to look at, as view-<name>.png.
    void snapshot(const QString& name) {
        QTest::qWait(kSettleMs);
        const QString dir = QStringLiteral(QT_TESTCASE_BUILDDIR "/../e2e-shots");
        QDir().mkpath(dir);
        window.grabWindow().save(dir + QStringLiteral("/view-%1.png").arg(name));
    }

    // The caught warnings that come from QML.
    [[nodiscard]] QStringList qmlWarnings() const {
        QStringList out;
        for (const QString& w : warnings.warnings()) {
            if (w.contains(QStringLiteral("qml"), Qt::CaseInsensitive)) {
                out << w;
            }
        }
        return out;
    }

    void expectNoWarnings() const {
        EXPECT_TRUE(warnings.warnings().isEmpty())
            << warnings.warnings().join(QLatin1Char('\n')).toStdString();
    }

    // The drawn items of a QML type ("Spinner", "Icon") that are shown in the screen's view.
    [[nodiscard]] QList<QQuickItem*> shown(const char* type) const {
        QList<QQuickItem*> out;
        if (!item) {
            return out;
        }
        QList<QQuickItem*> todo{item.get()};
        const QByteArray prefix = QByteArray(type) + "_QMLTYPE";
        while (!todo.isEmpty()) {
            QQuickItem* i = todo.takeLast();
            if (!i->isVisible()) {
                continue;
            }
            if (QByteArray(i->metaObject()->className()).startsWith(prefix)) {
                out << i;
            }
            todo << i->childItems();
        }
        return out;
    }

    World f;
    QmlWarningCatcher warnings;
    QTemporaryDir images;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> item;
    std::vector<std::unique_ptr<QQuickItem>> items;

private:
    QQuickItem* create(const QUrl& url, const QVariantMap& properties) {
        QQmlComponent component(&engine, url);
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        if (!component.isReady()) {
            return nullptr;
        }
        auto* created = qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties));
        EXPECT_NE(created, nullptr) << url.toString().toStdString();
        if (created) {
            created->setParentItem(window.contentItem());
        }
        return created;
    }
};
