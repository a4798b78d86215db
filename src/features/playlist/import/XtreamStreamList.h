#pragma once

#include "core/network/XtreamAddress.h"
#include "core/utils/Record.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>

// A stream list answer of an Xtream Codes server, read once and turned into catalogue rows a
// range at a time. A list of 300 000 movies as rows takes several times the memory of the answer
// itself; an import writes each range as it is made instead of holding them all.
class XtreamStreamList {
public:
    using Kind = XtreamAddress::Kind;

    // What a row is made with besides the entry.
    struct Rules {
        Kind kind = Kind::Live;
        QHash<QString, QString> categoryNames;
        qint64 playlistId = 0;
        XtreamAddress address;
    };

    // The entries of `body` that are objects with an id, in answer order; nothing when the
    // answer is not a list (nor an object holding "streams"), or is cut short. The body is not
    // needed afterwards.
    [[nodiscard]] static std::shared_ptr<const XtreamStreamList> parse(const QByteArray& body,
                                                                       Rules rules);

    ~XtreamStreamList();
    XtreamStreamList(const XtreamStreamList&) = delete;
    XtreamStreamList& operator=(const XtreamStreamList&) = delete;

    [[nodiscard]] qsizetype size() const;
    // Rows of entries [start, end). Safe from one thread at a time.
    [[nodiscard]] RecordList rows(qsizetype start, qsizetype end) const;

private:
    // parse() on the answer exactly as sent.
    [[nodiscard]] static std::shared_ptr<const XtreamStreamList> parseAsSent(const QByteArray& body,
                                                                             Rules rules);
    struct Entries;
    explicit XtreamStreamList(Rules rules);

    Rules m_rules;
    std::unique_ptr<Entries> m_entries;
};
