#pragma once

#include <QString>
#include <stdexcept>

// The one error type every storage failure surfaces as; `message()` is fit to show to the user.
class StorageError : public std::runtime_error {
public:
    explicit StorageError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};
