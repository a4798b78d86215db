#pragma once

#include "shared/channels/ChannelFontSize.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

class AppContainer;
class DatabaseHelper;

// The chosen channel font size, shared by every channel list and kept in the settings table.
class ChannelFontSizeNotifier : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString key READ key NOTIFY stateChanged)
    Q_PROPERTY(int titleSize READ titleSize NOTIFY stateChanged)
    Q_PROPERTY(int numberSize READ numberSize NOTIFY stateChanged)
    Q_PROPERTY(int cardTitleSize READ cardTitleSize NOTIFY stateChanged)
    Q_PROPERTY(int cardSubtitleSize READ cardSubtitleSize NOTIFY stateChanged)

public:
    explicit ChannelFontSizeNotifier(AppContainer& container);
    explicit ChannelFontSizeNotifier(DatabaseHelper& store);

    [[nodiscard]] ChannelFontSize state() const { return m_state; }
    [[nodiscard]] QString key() const { return m_state.key(); }
    [[nodiscard]] int titleSize() const { return m_state.titleSize(); }
    [[nodiscard]] int numberSize() const { return m_state.numberSize(); }
    [[nodiscard]] int cardTitleSize() const { return m_state.cardTitleSize(); }
    [[nodiscard]] int cardSubtitleSize() const { return m_state.cardSubtitleSize(); }

    // Shown at once; the write follows and reports a storage error to the caller.
    QCoro::Task<> setFontSize(ChannelFontSize size);
    Q_INVOKABLE void setFontSizeKey(const QString& key);

    // Completes when the stored choice has been read (tests, start-up).
    QCoro::Task<> loadFromStorage();

signals:
    void stateChanged();

private:
    void setState(ChannelFontSize size);

    DatabaseHelper* m_store;
    ChannelFontSize m_state;
    // A choice made before the stored value arrived wins over it.
    bool m_chosen = false;
};
