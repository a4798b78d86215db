#pragma once

#include "core/ui/RecordListModel.h"

// The catch-up channel rows: the channel records plus what a row shows of them, read by the
// same rules everywhere ("title" with its default, "subtitle", "favorite", "logo", "archived"
// when the channel keeps an archive, and "archive", the badge text of its days).
class CatchupChannelModel : public RecordListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the catch-up screen")

public:
    explicit CatchupChannelModel(QObject* parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    enum DerivedRole {
        TitleRole = Qt::UserRole + 100,
        SubtitleRole,
        FavoriteRole,
        LogoRole,
        ArchiveRole,
        ArchivedRole
    };
};
