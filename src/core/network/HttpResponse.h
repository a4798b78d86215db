#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// What one HTTP exchange produced. `hasResponse` is false when no status line ever arrived
// (offline, refused, timed out before the headers); `errorText` then says why and is safe to show
// or log: it never carries the request's address beyond its host.
struct HttpResponse {
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool hasResponse = false;
    // The body holds only the first bytes of a longer answer (a request that asked for that).
    bool truncated = false;
    QString errorText;

    [[nodiscard]] bool isSuccess() const { return hasResponse && status >= 200 && status < 300; }

    // The first header of that name, compared without regard to case; empty when absent.
    [[nodiscard]] QByteArray header(QByteArrayView name) const {
        for (const auto& h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
                return h.second;
            }
        }
        return {};
    }

    // The body decoded as UTF-8, malformed sequences replaced.
    [[nodiscard]] QString text() const { return QString::fromUtf8(body); }
};
