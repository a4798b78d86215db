#include "main/AppShell.h"

#include "core/database/DatabaseHelper.h"
#include "core/platform/MprisService.h"
#include "core/platform/PluginRegistry.h"
#include "core/player/PlayerEngine.h"
#include "core/router/AppRouter.h"
#include "core/services/CustomEpgService.h"
#include "core/services/DeviceInfoService.h"
#include "core/player/MediaSession.h"
#include "core/app/AppContainer.h"
#include "core/app/CatalogueImport.h"
#include "core/app/GuideServiceAccess.h"
#include "core/ui/KeyDispatcher.h"
#include "core/ui/QmlView.h"
#include "core/app/StoreAccess.h"
#include "core/app/PlaybackChoices.h"
#include "core/app/ReminderBook.h"
#include "core/app/ReminderService.h"
#include "core/ui/ReminderNotice.h"
#include "core/ui/TimeFormat.h"
#include "core/utils/AppPaths.h"
#include "core/utils/Clock.h"
#include "core/utils/LogCategories.h"
#include "features/playlist/import/PlaylistImportNotifier.h"
#include "main/AppRoutes.h"
#include "main/StartupSequence.h"
#include "shared/widgets/CachedImageHttpFetcher.h"
#include "shared/widgets/CachedImageProvider.h"
#include "shared/widgets/ImageCache.h"

#include <QCoreApplication>
#include <QDebug>
#include <QKeyEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

AppShell::AppShell(QQuickWindow* window, PluginRegistry* plugins, Options options, QObject* parent)
    : QObject(parent), m_window(window), m_plugins(plugins), m_options(options),
      m_sequence(std::make_unique<StartupSequence>()) {
    buildContainer();
    buildSequence();
}

AppShell::~AppShell() {
    // Views go first: they are bound to screens the router owns.
    delete m_root.data();
    m_engine.reset();
    m_keys.reset();
    m_router.reset();
    m_container.reset();
}

void AppShell::buildContainer() {
    // The process-wide store and guide service are reached here and handed on; nothing else
    // looks them up.
    m_container = std::make_unique<AppContainer>(Clock::system());
    m_container->provide<StoreAccess>(
        [](AppContainer&) { return std::make_unique<StoreAccess>(DatabaseHelper::instance()); });
    m_container->provide<TimeFormat>(
        [](AppContainer&) { return std::make_unique<TimeFormat>(&DatabaseHelper::instance()); });
    m_container->provide<GuideServiceAccess>([](AppContainer&) {
        return std::make_unique<GuideServiceAccess>(CustomEpgService::instance());
    });
    // Other features reach the playlist manager's importer only through its narrow interface.
    m_container->provideAs<CatalogueImport, PlaylistImportNotifier>();
    // Reminders: the guide sets them through the narrow interface.
    m_container->provideAs<ReminderBook, ReminderService>();
    // Lite mode decides how many posters stay decoded; the cache that holds them is the UI's.
    m_container->get<PlaybackChoices>().liteMode().setImageLimitsHandler(
        [](const ImageMemoryLimits& limits) {
            ImageCache::shared().setLimits(limits.count, limits.bytes);
        });
}

void AppShell::buildSequence() {
    StartupSequence& s = *m_sequence;
    PlaybackChoices& choices = m_container->get<PlaybackChoices>();
    s.addSync(
        QStringLiteral("keep-awake"), [this] { enableKeepAwake(); }, true);
    s.add(QStringLiteral("device-defaults"),
          [] { return DeviceInfoService::initialize(DatabaseHelper::instance()); });
    s.add(QStringLiteral("playback-settings"),
          [&choices] { return choices.buffering().loadSavedSettings(DatabaseHelper::instance()); });
    s.add(QStringLiteral("lite-mode"),
          [&choices] { return choices.liteMode().initialize(DatabaseHelper::instance()); });
    s.add(QStringLiteral("custom-guide"), [] {
        CustomEpgService::instance().useStore(DatabaseHelper::instance());
        return CustomEpgService::instance().init();
    });
    s.addSync(QStringLiteral("image-cache-limits"), [&choices] {
        // Lite mode has just set its own, smaller limits; widening them here would undo the
        // memory saving the user chose at every start.
        if (!choices.liteMode().isLiteMode()) {
            ImageCache::shared().setLimits(ImageCache::kDefaultMaxCount,
                                           ImageCache::kDefaultMaxBytes);
        }
    });
    s.addSync(QStringLiteral("full-screen"), [this] { present(); });
    s.addSync(QStringLiteral("orientation"), [this] {
        // A desktop window has no orientation to lock; the request is kept for whoever asks.
        m_orientations = {QStringLiteral("landscape-left"), QStringLiteral("landscape-right")};
    });
}

void AppShell::enableKeepAwake() {
    if (!m_plugins) {
        return;
    }
    // The host answers nothing when no screen-saver service exists; start-up goes on either way.
    (void)m_plugins->invoke(Plugins::kKeepAwakeChannel, QStringLiteral("enable"));
}

void AppShell::present() {
    if (!m_window) {
        return;
    }
    if (m_options.fullScreen) {
        // Without a window manager (a bare X server, a kiosk) the full-screen state is never
        // applied, so the window also takes the screen's size itself.
        if (QScreen* screen = m_window->screen()) {
            m_window->setGeometry(screen->geometry());
        }
        m_window->showFullScreen();
    } else {
        m_window->show();
    }
}

void AppShell::initializeEngine() {
    // One engine set-up per process; each player then creates its own engine instance.
    PlayerEngine::ensureInitialized();
}

QCoro::Task<> AppShell::start() {
    QPointer<AppShell> self(this);
    const bool ok = co_await m_sequence->run();
    if (!self) {
        co_return;
    }
    if (!ok) {
        emit failed();
        co_return;
    }
    initializeEngine();
    if (!mountRoot()) {
        emit failed();
        co_return;
    }
    emit mounted();
}

bool AppShell::mountRoot() {
    m_router = std::make_unique<AppRouter>(AppRoutes::table(), m_container.get(), &Clock::system());
    m_router->setViewAttached(true);
    m_container->setRouter(m_router.get());

    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // The engine owns the provider.
    m_engine->addImageProvider(
        QStringLiteral("cached"),
        new CachedImageProvider(AppPaths::dataFile(QStringLiteral("image_cache")),
                                cachedImageHttpFetcher()));
    QQmlComponent component(m_engine.get(), qmlView(QStringLiteral("main/IptvApp.qml")));
    if (!component.isReady()) {
        qCCritical(lcApp).noquote()
            << "[Lumora] cannot load the root view:" << component.errorString();
        return false;
    }
    QObject* object = component.createWithInitialProperties(
        {{QStringLiteral("router"), QVariant::fromValue(m_router.get())},
         // Reminders: made here so due ones are watched from the first page on.
         {QStringLiteral("reminderNotice"),
          QVariant::fromValue(&m_container->get<ReminderNotice>())}});
    auto* root = qobject_cast<QQuickItem*>(object);
    if (!root) {
        qCCritical(lcApp).noquote()
            << "[Lumora] cannot create the root view:" << component.errorString();
        delete object;
        return false;
    }
    m_root = root;
    if (m_window) {
        // The root fills the window; it never resizes it.
        root->setParentItem(m_window->contentItem());
        root->setSize(m_window->contentItem()->size());
        root->forceActiveFocus();
        connect(m_window->contentItem(), &QQuickItem::widthChanged, root,
                [this] { m_root->setWidth(m_window->contentItem()->width()); });
        connect(m_window->contentItem(), &QQuickItem::heightChanged, root,
                [this] { m_root->setHeight(m_window->contentItem()->height()); });
        // One line when the first page has reached the screen: start-up measurements key on it.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(m_window, &QQuickWindow::frameSwapped, this, [once] {
            QObject::disconnect(*once);
            qCInfo(lcApp).noquote() << "[Lumora] first frame";
        });
        m_keys = std::make_unique<KeyDispatcher>([this] { return m_router->currentScreen(); });
        m_keys->install(m_window);
        // The desktop's media controls press the same keys a remote would.
        QPointer<QQuickWindow> window(m_window);
        m_mpris = std::make_unique<MprisService>(
            m_container->get<MediaSession>(),
            [window](int key) {
                if (window) {
                    QCoreApplication::postEvent(
                        window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
                }
            },
            [window] {
                if (window) {
                    window->show();
                    window->raise();
                    window->requestActivate();
                }
            });
    }
    m_router->go(AppRoutes::initialLocation());
    return true;
}
