#pragma once

#include "core/utils/Record.h"

#include <QList>
#include <QString>

#include <utility>

// Recommendation rows of the "Home" entry of the movies and series areas: row title -> rows, in
// display order.
using HomeRows = QList<std::pair<QString, RecordList>>;
