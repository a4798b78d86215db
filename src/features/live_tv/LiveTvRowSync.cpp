/*
 * Tries the changes from the smallest to the largest and applies the first that fits, matching
 * rows by id where fields may differ.
 */
#include "features/live_tv/LiveTvRowSync.h"

#include "core/ui/RecordListModel.h"

#include <algorithm>

namespace livetvrows {

namespace {

bool sameChannelId(const Record& a, const Record& b) {
    return record::textOf(a, QStringLiteral("id")) == record::textOf(b, QStringLiteral("id"));
}

} // namespace

Change sync(RecordListModel& shown, const RecordList& list) {
    const RecordList& rows = shown.rows();
    // Lists sharing one buffer are equal, which spares comparing every record.
    if (list.size() == rows.size() && (list.constData() == rows.constData() || list == rows)) {
        return {};
    }
    if (list.size() == rows.size() &&
        std::equal(list.cbegin(), list.cend(), rows.cbegin(), sameChannelId)) {
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i) != rows.at(i)) {
                shown.updateRow(i, list.at(i));
            }
        }
        return {Change::Updated};
    }
    if (list.size() + 1 == rows.size()) {
        // For rows A B C D and list A B D the mismatch stops at C, so row 2 goes if the remainders
        // after it, D and D, agree.
        const auto gone = std::mismatch(list.cbegin(), list.cend(), rows.cbegin(), sameChannelId);
        const int at = int(gone.second - rows.cbegin());
        if (std::equal(gone.first, list.cend(), gone.second + 1, sameChannelId)) {
            shown.removeRow(at);
            return {Change::Removed, at};
        }
    }
    shown.setRows(list);
    return {Change::Replaced};
}

} // namespace livetvrows
