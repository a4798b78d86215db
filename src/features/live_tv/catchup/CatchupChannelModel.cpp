/*
 * Adds display values to the plain channel records, worked out on each read and not stored in the
 * rows. data() answers the derived roles itself and passes the rest to RecordListModel, while
 * roleNames() gives QML the names of both kinds.
 */
#include "features/live_tv/catchup/CatchupChannelModel.h"

#include "features/live_tv/catchup/CatchupCatalogue.h"
#include "features/live_tv/catchup/CatchupTexts.h"
#include "shared/catchup/ChannelArchive.h"

CatchupChannelModel::CatchupChannelModel(QObject* parent)
    : RecordListModel({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("logo_url"),
                       QStringLiteral("group_title")},
                      parent) {}

QVariant CatchupChannelModel::data(const QModelIndex& index, int role) const {
    // The range test relies on the derived roles being consecutive: a new one must go between
    // TitleRole and ArchivedRole, or it ends up in the base class.
    if (role < TitleRole || role > ArchivedRole) {
        return RecordListModel::data(index, role);
    }
    // rows().at() needs a valid row, so an index that is out of range or has a parent is answered
    // with an empty value first.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Record& channel = rows().at(index.row());
    switch (role) {
    case TitleRole:
        return record::textOf(channel, QStringLiteral("name"), catchuptexts::kUnknownChannel);
    case SubtitleRole:
        return record::textOf(channel, QStringLiteral("group_title"), catchuptexts::kDefaultGroup);
    case FavoriteRole:
        return CatchupCatalogue::isFavorite(channel);
    case LogoRole:
        return record::textOf(channel, QStringLiteral("logo_url")).trimmed();
    case ArchiveRole: {
        const auto archive = ChannelArchive::of(channel);
        // A channel without an archive gives an empty badge, which agrees with "archived" being
        // false.
        return archive ? archive->badge() : QString();
    }
    case ArchivedRole:
        return ChannelArchive::of(channel).has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> CatchupChannelModel::roleNames() const {
    QHash<int, QByteArray> names = RecordListModel::roleNames();
    names.insert(TitleRole, QByteArrayLiteral("title"));
    names.insert(SubtitleRole, QByteArrayLiteral("subtitle"));
    names.insert(FavoriteRole, QByteArrayLiteral("favorite"));
    names.insert(LogoRole, QByteArrayLiteral("logo"));
    names.insert(ArchiveRole, QByteArrayLiteral("archive"));
    names.insert(ArchivedRole, QByteArrayLiteral("archived"));
    return names;
}
