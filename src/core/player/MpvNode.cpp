/*
 * Converts the engine's tagged values into Qt values, and shortens addresses so that log lines do
 * not carry the accounts in them. toVariant() walks nested lists and maps by calling itself and
 * copies what it finds, so the result does not depend on the node's memory.
 */
#include "core/player/MpvNode.h"

#include <QRegularExpression>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

namespace mpvnode {

QVariant toVariant(const mpv_node* node) {
    if (!node) {
        return {};
    }
    switch (node->format) {
    case MPV_FORMAT_STRING:
        return QString::fromUtf8(node->u.string);
    case MPV_FORMAT_FLAG:
        return node->u.flag != 0;
    case MPV_FORMAT_INT64:
        return QVariant::fromValue<qint64>(node->u.int64);
    case MPV_FORMAT_DOUBLE:
        return node->u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        for (int i = 0; i < node->u.list->num; ++i) {
            list.append(toVariant(&node->u.list->values[i]));
        }
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; i < node->u.list->num; ++i) {
            map.insert(QString::fromUtf8(node->u.list->keys[i]),
                       toVariant(&node->u.list->values[i]));
        }
        return map;
    }
    // Formats without a case above, including MPV_FORMAT_NONE, give an invalid QVariant.
    default:
        return {};
    }
}

} // namespace mpvnode

namespace playerlog {

QString redactAddresses(const QString& text) {
    static const QRegularExpression address(
        QStringLiteral(R"(\b([a-zA-Z][a-zA-Z0-9+.-]*)://([^\s/?#'"]*)[^\s'"]*)"));
    QString out;
    qsizetype last = 0;
    auto it = address.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        QString authority = m.captured(2);
        // user:password@host:port -> host:port
        const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
        // Cutting at the last "@" also removes a password that itself contains one.
        if (at >= 0) {
            authority = authority.mid(at + 1);
        }
        out += m.captured(1) + QStringLiteral("://") + authority + QStringLiteral("/…");
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

QString hostOf(const QString& url) {
    const QUrl parsed(url);
    // Text without a scheme counts as a path, so the path itself is not returned.
    if (parsed.isLocalFile() || parsed.scheme().isEmpty()) {
        return QStringLiteral("a local file");
    }
    return parsed.host().isEmpty() ? parsed.scheme() + QStringLiteral(" address") : parsed.host();
}

} // namespace playerlog
