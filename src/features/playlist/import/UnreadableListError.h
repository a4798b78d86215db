#pragma once

#include "features/playlist/import/PlaylistImportError.h"

#include <QString>

// A catalogue list the server answered with something that is not a list: an error page, a
// body cut short. The download failed; an empty list is a different, valid answer. Its message
// is the one a new import shows; a refresh words it its own way from `list()`.
class UnreadableListError : public PlaylistImportError {
public:
    explicit UnreadableListError(QString list)
        : PlaylistImportError(
              QStringLiteral("The server's %1 list could not be read (it sent an error page or "
                             "an incomplete answer). Please try again later.")
                  .arg(list)),
          m_list(std::move(list)) {}

    // "live channel", "movie category", ...
    [[nodiscard]] const QString& list() const { return m_list; }

private:
    QString m_list;
};
