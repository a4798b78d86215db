/*
 * Turns a map of request headers into text lines and hands them to the engine as one property.
 * `linesFor` does the filtering and `apply` sends what it is given unchecked, so lines should come
 * from the former. A refused header is logged and skipped while the rest still go out.
 */
#include "core/player/MpvRequestHeaders.h"

#include "core/player/MpvProperties.h"
#include "core/utils/LogCategories.h"

#include <QDebug>

#include <vector>

namespace {

// CR or LF would start a new header line, and a NUL would cut the text short where the engine
// reads it as a C string.
bool breaksHeaderLine(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
           text.contains(QChar(0));
}

} // namespace

QByteArrayList MpvRequestHeaders::linesFor(const std::optional<Headers>& headers) {
    // Only an absent map brings in the default User-Agent; a map that is present but empty gives
    // no lines.
    const Headers given = headers.value_or(
        Headers{{QStringLiteral("User-Agent"), QString::fromLatin1(playertext::kUserAgent)}});
    QByteArrayList lines;
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        const QString name = it.key().trimmed();
        // A colon inside the name would move the split between name and value: "A:B" with value
        // "c" would read as header "A".
        if (name.isEmpty() || name.contains(QLatin1Char(':')) || breaksHeaderLine(name) ||
            breaksHeaderLine(it.value())) {
            qCWarning(lcPlayer).noquote()
                << "[Player] dropped a request header that would break the request";
            continue;
        }
        lines.append((name + QStringLiteral(": ") + it.value()).toUtf8());
    }
    return lines;
}

void MpvRequestHeaders::apply(mpv_handle* handle, const QByteArrayList& lines) {
    // `mpv_node` wants a mutable `char*`, so a copy is taken; it must live, unchanged, until the
    // call below returns, because the nodes point into it.
    QByteArrayList owned = lines;
    std::vector<mpv_node> items(static_cast<size_t>(owned.size()));
    for (qsizetype i = 0; i < owned.size(); ++i) {
        items[static_cast<size_t>(i)].format = MPV_FORMAT_STRING;
        items[static_cast<size_t>(i)].u.string = owned[i].data();
    }
    mpv_node_list list{static_cast<int>(items.size()), items.data(), nullptr};
    mpv_node array;
    // An array keeps each line whole, whereas a single string would be split at commas inside a
    // value. An empty array clears headers set earlier.
    array.format = MPV_FORMAT_NODE_ARRAY;
    array.u.list = &list;
    const int rc = mpv_set_property(handle, mpvprop::kHttpHeaderFields, MPV_FORMAT_NODE, &array);
    if (rc < 0) {
        qCWarning(lcPlayer).noquote()
            << "[Player] request headers refused:" << mpv_error_string(rc);
    }
}
