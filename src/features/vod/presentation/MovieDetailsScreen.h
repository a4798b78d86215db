#pragma once

#include "core/ui/Screen.h"
#include "features/vod/presentation/TrailerModalHost.h"

#include <QVariantMap>

#include <qcoro/qcorotask.h>

// "/movie-details": one movie full screen with Play, Trailer and Favorite. Everything shown
// comes from the record it was opened with.
//
// Focus areas: "buttons" (0 Play, 1 Trailer, 2 Favorite) and "back" (the round back button).
class MovieDetailsScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString categoryName READ categoryName CONSTANT)
    Q_PROPERTY(QString posterUrl READ posterUrl CONSTANT)
    Q_PROPERTY(QString ratingBadge READ ratingBadge CONSTANT)
    Q_PROPERTY(QString qualityLabel READ qualityLabel CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged)
    Q_PROPERTY(TrailerModalHost* trailer READ trailer CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    enum Button { PlayButton, TrailerButton, FavoriteButton };
    Q_ENUM(Button)

    explicit MovieDetailsScreen(const ScreenContext& context, QObject* parent = nullptr);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString categoryName() const;
    [[nodiscard]] QString posterUrl() const;
    [[nodiscard]] QString ratingBadge() const;
    [[nodiscard]] QString qualityLabel() const;
    [[nodiscard]] static QString description();
    [[nodiscard]] bool isFavorite() const { return m_isFavorite; }

    void start() override;
    KeyResult handleKey(const KeyPress& key) override;

    Q_INVOKABLE void play();
    // Opens the trailer modal over the screen; it takes the keys until it closes.
    Q_INVOKABLE void openTrailer();
    [[nodiscard]] TrailerModalHost* trailer() { return &m_trailer; }
    Q_INVOKABLE void toggleFavorite();
    Q_INVOKABLE void handleBack();
    Q_INVOKABLE void pressButton(int button);

signals:
    void isFavoriteChanged();
    // What the trailer modal needs: youtube_trailer, is_series, stream_url, title.
    void trailerRequested(const QVariantMap& request);

private:
    QCoro::Task<> playTask();

    bool m_isFavorite = false;
    TrailerModalHost m_trailer{container()};
};
