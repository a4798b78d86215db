#pragma once

#include "core/network/HttpResponse.h"

#include <QString>

#include <exception>

// A failed import step, with the text the user sees after "Error: ".
class PlaylistImportError : public std::exception {
public:
    explicit PlaylistImportError(QString message) : m_message(std::move(message)) {}

    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const char* what() const noexcept override { return "import failed"; }

    // Throws when no answer arrived at all; its text names the host only.
    static void requireAnswer(const HttpResponse& response) {
        if (!response.hasResponse) {
            throw PlaylistImportError(response.errorText.isEmpty()
                                          ? QStringLiteral("No answer from the server.")
                                          : response.errorText);
        }
    }

private:
    QString m_message;
};
