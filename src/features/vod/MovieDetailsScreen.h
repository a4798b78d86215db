#pragma once

#include "features/vod/VodDetailsScreen.h"
#include "shared/trailer/TrailerModalHost.h"

#include <QVariantList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

class MovieInfoLoader;

// "/movie-details": one movie full screen with its actions: Play (or "Resume from 12:34" and
// "Start over" while it is part watched), Trailer and Favorite. What it shows is the record it
// was opened with, the film's stored progress (read when the screen opens and again whenever
// the player returns) and, for a film of an Xtream account, the provider's own details. Nothing
// is shown that neither says.
//
// Focus areas: "buttons" (the actions left to right, as `buttons` lists them) and "back" (the
// round back button). Up from any action and Left from the first go to the back button; Right
// and Down from it to the first action.
class MovieDetailsScreen : public VodDetailsScreen {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString categoryName READ categoryName CONSTANT)
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY detailsChanged)
    Q_PROPERTY(QString backdropUrl READ backdropUrl NOTIFY detailsChanged)
    Q_PROPERTY(QString ratingBadge READ ratingBadge NOTIFY detailsChanged)
    Q_PROPERTY(QString qualityLabel READ qualityLabel CONSTANT)
    Q_PROPERTY(QString metaText READ metaText NOTIFY detailsChanged)
    Q_PROPERTY(QString description READ description NOTIFY detailsChanged)
    Q_PROPERTY(QString director READ director NOTIFY detailsChanged)
    Q_PROPERTY(QString cast READ cast NOTIFY detailsChanged)
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY buttonsChanged)
    Q_PROPERTY(TrailerModalHost* trailer READ trailer CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Created by the router")

public:
    enum Action { PlayAction, StartOverAction, TrailerAction, FavoriteAction };
    Q_ENUM(Action)

    explicit MovieDetailsScreen(const ScreenContext& context, QObject* parent = nullptr);
    ~MovieDetailsScreen() override;

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString categoryName() const;
    [[nodiscard]] QString posterUrl() const;
    [[nodiscard]] QString backdropUrl() const;
    [[nodiscard]] QString ratingBadge() const;
    [[nodiscard]] QString qualityLabel() const;
    // "2019 · 1 h 30 min · Drama", from what the provider or the record says.
    [[nodiscard]] QString metaText() const;
    [[nodiscard]] QString description() const;
    [[nodiscard]] QString director() const;
    [[nodiscard]] QString cast() const;
    // One map per action: "action" (Action), "label", "icon".
    [[nodiscard]] QVariantList buttons() const;
    [[nodiscard]] QList<Action> actions() const;
    // Where Resume starts, while the film is part watched.
    [[nodiscard]] std::optional<qint64> resumePosition() const;

    void start() override;
    KeyResult handleDetailsKey(const KeyPress& key) override;
    TrailerModalHost& trailerModal() override { return m_trailer; }

    // Plays from the stored position (a part-watched film resumes there).
    Q_INVOKABLE void play();
    Q_INVOKABLE void startOver();
    // Opens the trailer modal over the screen; it takes the keys until it closes.
    Q_INVOKABLE void openTrailer();
    [[nodiscard]] TrailerModalHost* trailer() { return &m_trailer; }
    Q_INVOKABLE void toggleFavorite() override;
    // The action at position `button` of `buttons`.
    Q_INVOKABLE void pressButton(int button);

signals:
    void detailsChanged();
    void buttonsChanged();
    // What the trailer modal needs: youtube_trailer, is_series, stream_url, title.
    void trailerRequested(const QVariantMap& request);

private:
    QCoro::Task<> playTask(qint64 fromMs);
    QCoro::Task<> loadProgress();
    QCoro::Task<> loadInfo();
    void focusAction(Action action);
    [[nodiscard]] QString infoText(const char* key) const;

    TrailerModalHost m_trailer{container()};
    MovieInfoLoader* m_loader = nullptr;
    Record m_info;
    qint64 m_position = 0;
    qint64 m_duration = 0;
};
