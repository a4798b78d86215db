#pragma once

#include <QObject>
#include <QString>
#include <QTime>

#include <qcoro/qcorotask.h>

class DatabaseHelper;

// The one rule every clock on screen follows (home, the live overlay, catch-up, settings): the
// 24-hour or the 12-hour dial, as the `time_format` setting says. A container holder: the
// composition root gives it the store, it reads the setting when first used, and the settings
// screen tells it of a change at once.
class TimeFormat : public QObject {
    Q_OBJECT

public:
    static inline const QString k24h = QStringLiteral("24h");
    static inline const QString k12h = QStringLiteral("12h");

    // Without a store the dial stays on 24 hours until told otherwise.
    explicit TimeFormat(DatabaseHelper* store = nullptr);

    [[nodiscard]] bool twentyFourHours() const { return m_twentyFourHours; }
    // "24h" or "12h".
    [[nodiscard]] QString setting() const { return m_twentyFourHours ? k24h : k12h; }
    // Takes a stored value: anything but "12h" is the 24-hour dial. Not written back: the
    // settings screen stores what the user chose.
    void setSetting(const QString& value);

    [[nodiscard]] QString text(const QTime& time) const { return format(time, m_twentyFourHours); }
    // "07:05" on the 24-hour dial; "7:05 PM" on the 12-hour one (midnight is 12:.. AM).
    [[nodiscard]] static QString format(const QTime& time, bool twentyFourHours);
    // The rule of `format` (may be null: the 24-hour dial).
    [[nodiscard]] static QString text(const TimeFormat* format, const QTime& time);

    // Completes when the stored choice has been read.
    QCoro::Task<> load();

signals:
    void changed();

private:
    DatabaseHelper* m_store;
    bool m_twentyFourHours = true;
    // A choice made before the stored value arrived wins over it.
    bool m_told = false;
};
