#pragma once

#include "features/vod/SeriesState.h"
#include "features/vod/VodCatalogueNotifier.h"

#include <QString>

class AppContainer;
class DatabaseHelper;

// The state behind the series area: the catalogue holder over stream type "series", with the
// series area's own names for loading a category and focusing a record.
class SeriesNotifier : public VodCatalogueNotifier<SeriesFields> {
    Q_OBJECT

public:
    static inline const QString kStreamType = QStringLiteral("series");

    explicit SeriesNotifier(AppContainer& container);
    explicit SeriesNotifier(DatabaseHelper& store);

    QCoro::Task<> loadSeries(QString category) { return loadCategory(std::move(category)); }
    void selectSeries(const Record& record) { select(record); }
};
