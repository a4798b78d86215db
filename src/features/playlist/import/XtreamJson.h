#pragma once

#include "core/utils/JsonRepair.h"
#include "core/utils/LargeBuffer.h"

#include <QByteArray>
#include <QString>

#include <simdjson.h>

#include <optional>
#include <string_view>

// How the answers of an Xtream Codes server are read, shared by the category and stream readers.
namespace xtreamjson {

// From this size on an answer's document is given huge pages.
inline constexpr size_t kLargeAnswer = size_t(4) << 20;

// A JSON value read as text the way providers' mixed shapes need it: strings as they are,
// numbers in decimal, booleans as words. Null, lists and objects count as absent.
inline std::optional<QString> textOf(const simdjson::dom::element& value) {
    using simdjson::dom::element_type;
    switch (value.type()) {
    case element_type::STRING: {
        const std::string_view s = value.get_string().value_unsafe();
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    }
    case element_type::INT64:
        return QString::number(value.get_int64().value_unsafe());
    case element_type::UINT64:
        return QString::number(value.get_uint64().value_unsafe());
    case element_type::DOUBLE: {
        const double d = value.get_double().value_unsafe();
        return QString::number(d, 'g', 17);
    }
    case element_type::BOOL:
        return value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return std::nullopt;
    }
}

inline std::optional<QString> fieldText(const simdjson::dom::object& entry, std::string_view key) {
    simdjson::dom::element value;
    if (entry.at_key(key).get(value) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return textOf(value);
}

// The list of an answer: the list itself, or the list under "streams" of an object. Anything
// else (an error page, an object without a list) is no answer at all.
inline bool listOf(const simdjson::dom::element& root, simdjson::dom::array& list) {
    if (root.get_array().get(list) == simdjson::SUCCESS) {
        return true;
    }
    simdjson::dom::object holder;
    return root.get_object().get(holder) == simdjson::SUCCESS &&
           holder.at_key("streams").get_array().get(list) == simdjson::SUCCESS;
}

// Parses a whole answer into `document`. A catalogue answer is tens of MB and its document several
// times that: the document's memory prefers huge pages (see LargeBuffer), and a body that already
// has the parser's padding behind it is read in place instead of being copied first.
inline simdjson::simdjson_result<simdjson::dom::element>
parseWhole(simdjson::dom::parser& parser, simdjson::dom::document& document,
           const QByteArray& body) {
    const auto size = static_cast<size_t>(body.size());
    if (size >= kLargeAnswer && document.allocate(size) == simdjson::SUCCESS) {
        // The sizes the document is sure to hold for `size` bytes of input.
        LargeBuffer::preferHugePages(document.tape.get(), (size + 3) * sizeof(uint64_t));
        LargeBuffer::preferHugePages(document.string_buf.get(), 5 * size / 3);
    }
    const bool padded = body.capacity() - body.size() >= qsizetype(simdjson::SIMDJSON_PADDING);
    return parser.parse_into_document(document, body.constData(), size, !padded);
}

// Visits the object entries of a list.
template <typename Visit> void forEachObject(const simdjson::dom::array& list, Visit visit) {
    for (simdjson::dom::element item : list) {
        simdjson::dom::object entry;
        if (item.get_object().get(entry) == simdjson::SUCCESS) {
            visit(entry);
        }
    }
}

// The entries of an answer by the rule of listOf(). Text around the JSON (blanks) is tolerated;
// a body that is not JSON or is cut short is no answer: false, and nothing visited. The entries
// live as long as `parser` and its next parse.
template <typename Visit>
bool forEachEntry(simdjson::dom::parser& parser, const QByteArray& body, Visit visit) {
    // The parser skips surrounding blanks itself and pads a copy of the bytes as it needs.
    simdjson::dom::element root;
    simdjson::dom::array list;
    if (body.isEmpty()) {
        return false;
    }
    if (parser.parse(body.constData(), static_cast<size_t>(body.size())).get(root) !=
        simdjson::SUCCESS) {
        // A byte order mark or a server's warning line before the list; one bad string (a
        // Latin-1 byte, a lone surrogate, a raw tab) must not lose the list either.
        const std::optional<QByteArray> bare = JsonRepair::withoutPreamble(body);
        const bool bareRead =
            bare && parser.parse(bare->constData(), static_cast<size_t>(bare->size())).get(root) ==
                        simdjson::SUCCESS;
        if (!bareRead) {
            const std::optional<QByteArray> mended = JsonRepair::repaired(bare ? *bare : body);
            if (!mended ||
                parser.parse(mended->constData(), static_cast<size_t>(mended->size())).get(root) !=
                    simdjson::SUCCESS) {
                return false;
            }
        }
    }
    if (!listOf(root, list)) {
        return false;
    }
    forEachObject(list, visit);
    return true;
}

} // namespace xtreamjson
