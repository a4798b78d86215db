#include "features/playlist/import/XtreamStreamList.h"

#include "core/database/CatalogueColumns.h"
#include "core/utils/JsonRepair.h"
#include "core/utils/ProviderText.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace ondemand = simdjson::ondemand;

// The text of a value the way xtreamjson::textOf() reads it (strings as they are, numbers in
// decimal, booleans as words; null, lists and objects absent), appended to `out` in UTF-8.
// Returns SUCCESS with `found` false for an absent value, and the reader's error for a broken one.
simdjson::error_code appendText(ondemand::value& value, std::string& out, bool& found) {
    found = false;
    ondemand::json_type type;
    if (const auto error = value.type().get(type)) {
        return error;
    }
    switch (type) {
    case ondemand::json_type::string: {
        std::string_view text;
        if (const auto error = value.get_string().get(text)) {
            return error;
        }
        out.append(text);
        found = true;
        return simdjson::SUCCESS;
    }
    case ondemand::json_type::number: {
        char digits[24];
        int64_t whole = 0;
        uint64_t wide = 0;
        double real = 0;
        if (value.get_int64().get(whole) == simdjson::SUCCESS) {
            out.append(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr);
        } else if (value.get_uint64().get(wide) == simdjson::SUCCESS) {
            out.append(digits, std::to_chars(digits, digits + sizeof digits, wide).ptr);
        } else if (const auto error = value.get_double().get(real)) {
            return error;
        } else {
            out.append(QString::number(real, 'g', 17).toStdString());
        }
        found = true;
        return simdjson::SUCCESS;
    }
    case ondemand::json_type::boolean: {
        bool flag = false;
        if (const auto error = value.get_bool().get(flag)) {
            return error;
        }
        out.append(flag ? "true" : "false");
        found = true;
        return simdjson::SUCCESS;
    }
    default:
        return simdjson::SUCCESS;
    }
}

} // namespace

// What the rows are made of, read out of the answer once and kept as UTF-8 texts: 300 000 movies
// take about 44 MB here.
struct XtreamStreamList::Entries {
    enum Field : std::uint8_t {
        Id,
        Name,
        Logo,
        Category,
        Extension,
        GuideId,
        Archive,
        ArchiveDays,
        kFields
    };
    // A field's text in `text`; size -1 when the entry has none.
    struct Slot {
        std::uint32_t at = 0;
        std::int32_t size = -1;
    };
    using Entry = std::array<Slot, kFields>;

    std::string text;
    std::vector<Entry> entries;

    void set(Entry& entry, Field field, std::string_view value) {
        entry[field] = {static_cast<std::uint32_t>(text.size()),
                        static_cast<std::int32_t>(value.size())};
        text.append(value);
    }
    // Stores the text of `value` as `slot`, unless it is absent.
    simdjson::error_code read(Slot& slot, ondemand::value value) {
        const std::size_t at = text.size();
        bool found = false;
        if (const auto error = appendText(value, text, found)) {
            return error;
        }
        if (found) {
            slot = {static_cast<std::uint32_t>(at), static_cast<std::int32_t>(text.size() - at)};
        }
        return simdjson::SUCCESS;
    }
    [[nodiscard]] std::string_view view(Slot slot) const {
        return slot.size < 0 ? std::string_view()
                             : std::string_view(text.data() + slot.at, slot.size);
    }
    [[nodiscard]] std::optional<QString> get(const Entry& entry, Field field) const {
        const Slot slot = entry[field];
        return slot.size < 0 ? std::nullopt : std::optional(QString::fromUtf8(view(slot)));
    }
};

XtreamStreamList::XtreamStreamList(Rules rules)
    : m_rules(std::move(rules)), m_entries(std::make_unique<Entries>()) {}

XtreamStreamList::~XtreamStreamList() = default;

namespace {

// The fields an entry is read for, each as first written in it.
enum Raw : std::uint8_t {
    RawId,
    RawIdFallback,
    RawName,
    RawCategory,
    RawCover,
    RawIcon,
    RawExtension,
    RawGuideId,
    RawArchive,
    RawArchiveDays,
    kRaw
};

// An id that can stand in an address: digits, or a plain word as some panels use.
bool isAddressableId(const QString& id) {
    if (id.isEmpty()) {
        return false;
    }
    return std::all_of(id.cbegin(), id.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
               c == u'_' || c == u'-';
    });
}

} // namespace

std::shared_ptr<const XtreamStreamList> XtreamStreamList::parse(const QByteArray& body,
                                                                Rules rules) {
    if (auto list = parseAsSent(body, rules)) {
        return list;
    }
    // A byte order mark or a server's warning line before the list.
    const std::optional<QByteArray> bare = JsonRepair::withoutPreamble(body);
    if (bare) {
        if (auto list = parseAsSent(*bare, rules)) {
            return list;
        }
    }
    // One bad string (a Latin-1 byte, a lone surrogate, a raw tab) must not lose the whole list.
    if (const std::optional<QByteArray> mended = JsonRepair::repaired(bare ? *bare : body)) {
        return parseAsSent(*mended, std::move(rules));
    }
    return nullptr;
}

std::shared_ptr<const XtreamStreamList> XtreamStreamList::parseAsSent(const QByteArray& body,
                                                                      Rules rules) {
    std::shared_ptr<XtreamStreamList> list(new XtreamStreamList(std::move(rules)));
    const Kind kind = list->m_rules.kind;
    const std::string_view idField = kind == Kind::Series ? "series_id" : "stream_id";
    Entries& out = *list->m_entries;
    const auto size = static_cast<std::size_t>(body.size());
    if (size == 0) {
        return nullptr;
    }
    // The entries are read field by field as the text is walked, without a document of the whole
    // answer: for 300 000 movies that document alone was about 200 MB. A body that already has
    // the reader's padding behind it is read in place.
    simdjson::padded_string copy;
    simdjson::padded_string_view input;
    if (body.capacity() - body.size() >= qsizetype(simdjson::SIMDJSON_PADDING)) {
        input = simdjson::padded_string_view(body.constData(), size,
                                             static_cast<std::size_t>(body.capacity()));
    } else {
        copy = simdjson::padded_string(body.constData(), size);
        input = copy;
    }
    ondemand::parser parser;
    ondemand::document document;
    if (parser.iterate(input).get(document) != simdjson::SUCCESS) {
        return nullptr;
    }
    // Room that is never touched costs no memory; growing would copy the texts.
    out.text.reserve(size / 2);

    const auto readEntry = [&](ondemand::object object) -> simdjson::error_code {
        std::array<Entries::Slot, kRaw> raw;
        const std::size_t mark = out.text.size();
        for (auto item : object) {
            ondemand::field field;
            if (const auto error = std::move(item).get(field)) {
                return error;
            }
            const ondemand::raw_json_string key = field.key();
            Raw which = kRaw;
            if (key == idField) {
                which = RawId;
            } else if (key == "id") {
                which = RawIdFallback;
            } else if (key == "name") {
                which = RawName;
            } else if (key == "category_id") {
                which = RawCategory;
            } else if (key == "stream_icon") {
                which = RawIcon;
            } else if (kind == Kind::Series && key == "cover") {
                which = RawCover;
            } else if (kind == Kind::Movie && key == "container_extension") {
                which = RawExtension;
            } else if (kind == Kind::Live && key == "epg_channel_id") {
                which = RawGuideId;
            } else if (kind == Kind::Live && key == "tv_archive") {
                which = RawArchive;
            } else if (kind == Kind::Live && key == "tv_archive_duration") {
                which = RawArchiveDays;
            }
            // A key written twice counts as first written.
            if (which == kRaw || raw[which].size >= 0) {
                continue;
            }
            if (const auto error = out.read(raw[which], field.value())) {
                return error;
            }
        }
        Entries::Entry entry;
        entry[Entries::Id] = raw[RawId].size >= 0 ? raw[RawId] : raw[RawIdFallback];
        if (entry[Entries::Id].size <= 0) {
            out.text.resize(mark);
            return simdjson::SUCCESS;
        }
        entry[Entries::Name] = raw[RawName];
        entry[Entries::Category] = raw[RawCategory];
        entry[Entries::Extension] = raw[RawExtension];
        entry[Entries::Logo] =
            kind == Kind::Series && raw[RawCover].size > 0 ? raw[RawCover] : raw[RawIcon];
        if (kind == Kind::Live) {
            // The guide's id, trimmed, and whether the panel keeps replays of the channel and
            // for how many days.
            const QString guideId = QString::fromUtf8(out.view(raw[RawGuideId])).trimmed();
            if (!guideId.isEmpty()) {
                out.set(entry, Entries::GuideId, guideId.toStdString());
            }
            // "" stands for 0; an entry that says nothing keeps nothing, so that "not told"
            // never reads as "no archive".
            if (raw[RawArchive].size >= 0) {
                const QString archive =
                    QString::fromUtf8(out.view(raw[RawArchive])).trimmed().toLower();
                const bool kept = archive == QLatin1String("true") || archive.toDouble() > 0;
                out.set(entry, Entries::Archive, kept ? "1" : "0");
            }
            if (raw[RawArchiveDays].size >= 0) {
                const qint64 days =
                    QString::fromUtf8(out.view(raw[RawArchiveDays])).trimmed().toLongLong();
                out.set(entry, Entries::ArchiveDays, std::to_string(std::max<qint64>(0, days)));
            }
        }
        out.entries.push_back(entry);
        return simdjson::SUCCESS;
    };
    const auto readList = [&](ondemand::array items) -> simdjson::error_code {
        for (auto item : items) {
            ondemand::value value;
            if (const auto error = std::move(item).get(value)) {
                return error;
            }
            ondemand::json_type type;
            if (const auto error = value.type().get(type)) {
                return error;
            }
            if (type != ondemand::json_type::object) {
                continue;
            }
            ondemand::object object;
            if (const auto error = value.get_object().get(object)) {
                return error;
            }
            if (const auto error = readEntry(object)) {
                return error;
            }
        }
        return simdjson::SUCCESS;
    };

    // The list itself, or the list under "streams" of an object; anything else is no answer.
    ondemand::json_type rootType;
    if (document.type().get(rootType) != simdjson::SUCCESS) {
        return nullptr;
    }
    bool listed = false;
    if (rootType == ondemand::json_type::array) {
        ondemand::array items;
        if (document.get_array().get(items) != simdjson::SUCCESS || readList(items)) {
            return nullptr;
        }
        listed = true;
    } else if (rootType == ondemand::json_type::object) {
        ondemand::object holder;
        if (document.get_object().get(holder) != simdjson::SUCCESS) {
            return nullptr;
        }
        // Every field is walked, so that a holder cut short after its list is caught too.
        for (auto item : holder) {
            ondemand::field field;
            if (std::move(item).get(field) != simdjson::SUCCESS) {
                return nullptr;
            }
            if (listed || field.key() != "streams") {
                continue;
            }
            ondemand::array items;
            if (field.value().get_array().get(items) != simdjson::SUCCESS) {
                return nullptr;
            }
            if (readList(items)) {
                return nullptr;
            }
            listed = true;
        }
    }
    // Nothing may follow the list but blanks.
    if (!listed || document.current_location().error() != simdjson::OUT_OF_BOUNDS) {
        return nullptr;
    }
    return list;
}

qsizetype XtreamStreamList::size() const {
    return static_cast<qsizetype>(m_entries->entries.size());
}

RecordList XtreamStreamList::rows(qsizetype start, qsizetype end) const {
    const Kind kind = m_rules.kind;
    const XtreamAddress& address = m_rules.address;
    const QHash<QString, QString>& categoryNames = m_rules.categoryNames;
    const qint64 playlistId = m_rules.playlistId;
    QString type;
    QString defaultGroup;
    switch (kind) {
    case Kind::Live:
        type = QStringLiteral("live");
        defaultGroup = QStringLiteral("Live TV");
        break;
    case Kind::Movie:
        type = QStringLiteral("movie");
        defaultGroup = QStringLiteral("Movies");
        break;
    case Kind::Series:
        type = QStringLiteral("series");
        defaultGroup = QStringLiteral("Series");
        break;
    }
    const QString unknown = QStringLiteral("Unknown");
    const QString mp4 = QStringLiteral("mp4");

    const Entries& store = *m_entries;
    RecordList rows;
    end = std::min(end, size());
    rows.reserve(std::max<qsizetype>(0, end - start));
    for (qsizetype i = std::max<qsizetype>(0, start); i < end; ++i) {
        const Entries::Entry& entry = store.entries[static_cast<size_t>(i)];
        const QString id = *store.get(entry, Entries::Id);
        QString url;
        if (!isAddressableId(id)) {
            // "N/A" and the like would make an address such as ".../user/pass/N/A": the entry
            // is kept, with no address, and says so when played.
        } else if (kind == Kind::Movie) {
            std::optional<QString> extension = store.get(entry, Entries::Extension);
            // An empty extension would leave an address ending in a bare dot.
            if (!extension || extension->isEmpty()) {
                extension = mp4;
            }
            url = address.stream(kind, id, *extension);
        } else {
            url = address.stream(kind, id);
        }
        const std::optional<QString> logo = store.get(entry, Entries::Logo);
        QString group = defaultGroup;
        if (const std::optional<QString> category = store.get(entry, Entries::Category)) {
            group = categoryNames.value(category->trimmed(), defaultGroup);
        }
        Record row;
        if (kind == Kind::Live) {
            // Every live row has these fields, so that one prepared insert serves them all.
            const std::optional<QString> guideId = store.get(entry, Entries::GuideId);
            row.insert(columns::kTvgId, guideId ? QVariant(*guideId) : QVariant());
            const std::optional<QString> archive = store.get(entry, Entries::Archive);
            row.insert(columns::kTvArchive, archive ? QVariant(*archive) : QVariant());
            const std::optional<QString> archiveDays = store.get(entry, Entries::ArchiveDays);
            row.insert(columns::kTvArchiveDuration,
                       archiveDays ? QVariant(*archiveDays) : QVariant());
        }
        row.insert(columns::kPlaylistId, playlistId);
        const Entries::Slot name = entry[Entries::Name];
        QString text = name.size < 0 ? QString() : ProviderText::fromUtf8(store.view(name)).trimmed();
        row.insert(columns::kName, text.isEmpty() ? unknown : std::move(text));
        row.insert(columns::kStreamUrl, url);
        row.insert(columns::kLogoUrl, logo ? QVariant(*logo) : QVariant());
        row.insert(columns::kGroupTitle, group);
        row.insert(columns::kStreamType, type);
        rows.append(std::move(row));
    }
    return rows;
}
