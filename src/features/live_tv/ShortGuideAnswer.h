#pragma once

#include "core/utils/Record.h"

#include <QByteArray>
#include <QString>

// Reads a provider's short-guide answer ({"epg_listings": [...]}) into guide rows: id, epg_id,
// title and description (Base64 decoded when they are), start, end and their timestamps. Any
// other shape gives no rows.
class ShortGuideAnswer {
public:
    [[nodiscard]] static RecordList listings(const QByteArray& body);

    // A guide text as shown: Base64-encoded titles and descriptions decoded, anything that does
    // not decode to clean UTF-8 kept as sent.
    [[nodiscard]] static QString decodeText(const QString& text);
};
