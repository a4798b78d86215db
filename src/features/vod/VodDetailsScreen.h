#pragma once

#include "core/ui/Screen.h"
#include "core/utils/Record.h"

class TrailerModalHost;

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>

// What the details screens of the catalogue (a film, a series) share: the favourite button,
// which shows the new state at once and has the area's holder store it, and Back, which leaves
// for the area's own screen when there is nothing to go back to; and the keys' first rules (an
// open trailer takes them, held keys repeat nothing, Back leaves).
class VodDetailsScreen : public Screen {
    Q_OBJECT
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The base of the details screens")

public:
    [[nodiscard]] bool isFavorite() const { return m_isFavorite; }

    Q_INVOKABLE virtual void toggleFavorite();
    Q_INVOKABLE void handleBack();
    KeyResult handleKey(const KeyPress& key) final;

signals:
    void isFavoriteChanged();

protected:
    // Has the area's holder flip the favourite mark of a record from its "is_favorite".
    using FavoriteWrite = std::function<QCoro::Task<>(Record record)>;

    // `area`: the route Back goes to when there is nothing to pop.
    VodDetailsScreen(const ScreenContext& context, QString area, FavoriteWrite write,
                     QObject* parent);

    [[nodiscard]] virtual TrailerModalHost& trailerModal() = 0;
    // Every other key, once the trailer, repeats and Back have had theirs.
    virtual KeyResult handleDetailsKey(const KeyPress& key) = 0;

private:
    QString m_area;
    FavoriteWrite m_write;
    bool m_isFavorite = false;
};
