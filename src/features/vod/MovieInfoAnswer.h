#pragma once

#include "core/utils/Record.h"

#include <QByteArray>

#include <optional>

// What a provider's film-information answer says about one film, read into the fields the movie
// details show: "plot", "cast", "director", "genre", "running_time" ("1 h 30 min"), "year",
// "rating" (as sent, when above zero), "backdrop", "poster" and "trailer" (a video id or an
// address). A field the provider left out, sent empty or sent as zero is absent. None when the
// answer is not an object or its "info" is not one (providers send "info": [] for a film they
// hold no details on). A pure function of the body, run off the UI thread.
struct MovieInfoAnswer {
    [[nodiscard]] static std::optional<Record> read(const QByteArray& body);
};
