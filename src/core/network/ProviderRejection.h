#pragma once

#include <QByteArrayView>

// Providers that shut a client out often still answer with a page that says so in words.
class ProviderRejection {
public:
    ProviderRejection() = delete;

    // The body names a 401 or 403 refusal.
    [[nodiscard]] static bool inBody(QByteArrayView body) {
        return body.contains(QByteArrayView("403 Forbidden")) ||
               body.contains(QByteArrayView("401 Unauthorized"));
    }
};
