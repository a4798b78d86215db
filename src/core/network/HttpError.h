#pragma once

#include <QString>
#include <stdexcept>

// Raised by an HttpClient whose policy treats anything but a 2xx answer as a failure. `status` is
// the HTTP status, or 0 when the request failed before an answer arrived. `message()` never holds
// credentials: addresses in it are reduced to their host.
class HttpError : public std::runtime_error {
public:
    HttpError(int status, const QString& message)
        : std::runtime_error(message.toStdString()), m_status(status), m_message(message) {}

    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    int m_status = 0;
    QString m_message;
};
