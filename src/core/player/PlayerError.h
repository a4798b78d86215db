#pragma once

#include <QException>
#include <QString>

#include <string>

// Why a player operation failed, in words fit for the log and for a short message on screen.
class PlayerError : public QException {
public:
    explicit PlayerError(QString message)
        : m_message(std::move(message)), m_what(m_message.toStdString()) {}

    void raise() const override { throw *this; }
    [[nodiscard]] PlayerError* clone() const override { return new PlayerError(*this); }
    [[nodiscard]] const char* what() const noexcept override { return m_what.c_str(); }
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
    std::string m_what;
};
