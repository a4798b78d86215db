#pragma once

#include "core/utils/Record.h"
#include "features/vod/MoviesHomeRows.h"

#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class MoviesNotifier;
class SeriesNotifier;
class VodCatalogueNotifierBase;

// A catalogue holder (movies or series) as the browsing screen uses it, whatever its area calls
// its rows and its focused record.
struct VodCatalogueAccess {
    struct Snapshot {
        bool isLoading = true;
        bool isLoadingMore = false;
        bool hasMore = true;
        QStringList categories;
        std::optional<QString> selectedCategory;
        RecordList rows;
        HomeRows homeData;
        std::optional<Record> selected;
    };

    VodCatalogueNotifierBase* notifier = nullptr;
    std::function<Snapshot()> snapshot;
    std::function<QCoro::Task<>(QString)> load;
    std::function<QCoro::Task<>()> loadMore;
    std::function<void(const Record&)> select;

    [[nodiscard]] static VodCatalogueAccess over(MoviesNotifier& movies);
    [[nodiscard]] static VodCatalogueAccess over(SeriesNotifier& series);
};
