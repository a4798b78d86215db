#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace SQLite {
class Database;
}

// The distinct non-empty group_title values of some stream types (optionally of one playlist),
// and the extra groups channels are filed under (channel_groups), each with the id of its first
// row and its row count. Walks the category index one category
// at a time instead of grouping every row, so a catalogue of 100 000 movies in 150 categories
// costs 150 index seeks rather than a sort of 100 000 entries. Database thread only.
class CategoryScan {
public:
    struct Category {
        QString groupTitle;
        qint64 firstId = 0;
        qint64 count = 0;
        // Its first row has it as an extra group only: of two categories a row opens, its own
        // comes first.
        bool extra = false;
    };

    // In binary (UTF-8 byte) order of the title.
    [[nodiscard]] static QList<Category> run(SQLite::Database& db, const QStringList& streamTypes,
                                             std::optional<qint64> playlistId, bool withCounts);
};
