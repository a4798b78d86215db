#pragma once

#include <QString>

// A number with the noun it counts, agreeing with it: "1 channel", "2 channels", "0 channels".
// `plural` is for nouns that do not simply take an "s" ("series", "entries"); left empty, the
// plural is the singular with "s" added.
[[nodiscard]] QString countedNoun(qint64 count, const QString& singular,
                                  const QString& plural = {});

// The noun alone, for a number written some other way ("1,204 channels").
[[nodiscard]] QString nounFor(qint64 count, const QString& singular, const QString& plural = {});
