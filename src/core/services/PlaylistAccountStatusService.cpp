/*
 * Asks a playlist's provider about the account behind it and turns the answer into a stored status
 * text, a coloured chip, a warning or a reason why the provider is unreachable. A playlist is
 * first sorted into an Xtream account or a plain link, which decides the address to request and
 * the function that reads the answer. The background fetch stores the status text in the
 * playlist's exp_date, and statusChip later reads that text back, so the wording produced here and
 * the words the chip looks for must stay in step. The two on-demand checks store nothing and
 * return their result to the caller.
 */
#include "core/services/PlaylistAccountStatusService.h"
#include "core/app/AppContainer.h"
#include "core/app/StoreAccess.h"
#include "core/utils/JsonText.h"

#include "core/database/DatabaseHelper.h"
#include "core/network/AnswerBounds.h"
#include "core/network/HttpClient.h"
#include "core/network/XtreamAddress.h"
#include "core/network/ProviderRejection.h"
#include "core/network/XtreamAccountAnswer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <utility>

namespace {

const HttpHeaders kProviderHeaders{{"User-Agent", "REZAZiduzoreViv"}, {"Accept", "*/*"}};

// Beyond this a number is no moment a calendar can show (year 9999).
constexpr qint64 kLastRepresentableSecond = 253402300799;

// Blank means that no status is known yet: a null value, white space or the literal text "null".
// Such a row gets no chip and is the kind the background fetch asks about.
bool isBlankStatus(const QVariant& value) {
    if (record::isNull(value)) {
        return true;
    }
    const QString text = value.toString().trimmed();
    return text.isEmpty() || text == QLatin1String("null");
}

// Callers test this after the status codes they name and before they read the answer as good, so a
// rejection page sent with HTTP 200 is not taken for a working account or link.
bool hasForbiddenBody(const HttpResponse& response) {
    return ProviderRejection::inBody(response.body);
}

// Expects 1 to 12, where 1 gives "Jan"; at() throws for anything else. The fixed English names
// keep the chip independent of the system language.
QString monthAbbreviation(int month) {
    static const std::array<const char*, 12> names{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::fromLatin1(names.at(static_cast<std::size_t>(month - 1)));
}

// The `user_info` object of an account answer, when the answer is an object holding one.
std::optional<QJsonObject> userInfoOf(const QJsonDocument& doc) {
    if (!doc.isObject()) {
        return std::nullopt;
    }
    const QJsonValue info = doc.object().value(QStringLiteral("user_info"));
    if (!info.isObject()) {
        return std::nullopt;
    }
    return info.toObject();
}

QUrl accountCheckUrl(const PlaylistAccountStatusService::XtreamAccount& account) {
    return XtreamAddress(account.serverUrl, account.username, account.password).api();
}

// Error statuses have to come back as ordinary responses, because the readers below tell 401, 403,
// 404 and 884 apart themselves. The body is bounded because a plain link may answer with a whole
// playlist, while a status check needs little of it.
HttpClientOptions statusClientOptions(int connectMs, int receiveMs) {
    return {.connectTimeoutMs = connectMs,
            .receiveTimeoutMs = receiveMs,
            .defaultHeaders = kProviderHeaders,
            .statusPolicy = HttpStatusPolicy::EveryStatusIsResponse,
            .maxBodyBytes = AnswerBounds::kStatusCheck,
            .keepStartOfLongerBody = true};
}

} // namespace

PlaylistAccountStatusService::PlaylistAccountStatusService(AppContainer& container)
    : PlaylistAccountStatusService(container.get<StoreAccess>().db()) {}

// The two clients differ in the receive timeout alone: 4 s for the background fetch, 5 s for the
// checks a caller waits on.
PlaylistAccountStatusService::PlaylistAccountStatusService(DatabaseHelper& store, QObject* parent)
    : QObject(parent), m_store(store), m_clock([] { return QDateTime::currentDateTime(); }),
      m_fetchClient(new HttpClient(statusClientOptions(4000, 4000), this)),
      m_checkClient(new HttpClient(statusClientOptions(4000, 5000), this)) {}

PlaylistAccountStatusService::~PlaylistAccountStatusService() = default;

// Replaces the time source for both the expiry chips and the age of a noted contact with the
// provider.
void PlaylistAccountStatusService::setClock(Clock clock) {
    m_clock = std::move(clock);
}

// The order of the tests matters: special words come first, then words of refusal, then a number
// read as seconds since 1970, and whatever is left is shown as it stands. An empty chip means
// there is nothing to show.
AccountStatusChip PlaylistAccountStatusService::statusChip(const QVariant& expDate,
                                                           const QDateTime& now) {
    using Kind = AccountStatusChip::Kind;
    if (isBlankStatus(expDate)) {
        return {};
    }
    const QString value = expDate.toString().trimmed();
    const QString lower = value.toLower();
    // A playlist link that answers is only known to answer: it has no expiry to show.
    if (lower == QLatin1String("active")) {
        return {};
    }
    // "0" has to be caught here: the number branch below accepts positive values only, so it would
    // end up as "EXP: 0".
    if (value == QLatin1String("0") || lower == QLatin1String("unlimited") ||
        lower == QLatin1String("lifetime")) {
        return {Kind::Unlimited, QStringLiteral("UNLIMITED"), false};
    }

    const QString upper = value.toUpper();
    // A word from this list anywhere in the text makes the chip an expired one. The second list
    // decides the label: a text that starts with one of its entries is shown whole, any other
    // becomes plain "EXPIRED". So "Inactive (HTTP 403)" shows as "INACTIVE (HTTP 403)", while
    // "Banned" shows as "EXPIRED".
    static const QStringList expiredWords{
        QStringLiteral("EXPIRED"), QStringLiteral("INACTIVE"),       QStringLiteral("BLOCKED"),
        QStringLiteral("BANNED"),  QStringLiteral("DISABLED"),       QStringLiteral("NOT FOUND"),
        QStringLiteral("OFFLINE"), QStringLiteral("MAX CONNECTIONS")};
    static const QStringList shownAsIs{
        QStringLiteral("EXPIRED"),        QStringLiteral("INACTIVE"), QStringLiteral("BLOCKED"),
        QStringLiteral("NOT FOUND"),      QStringLiteral("DISABLED"), QStringLiteral("OFFLINE"),
        QStringLiteral("MAX CONNECTIONS")};
    for (const QString& word : expiredWords) {
        if (upper.contains(word)) {
            for (const QString& prefix : shownAsIs) {
                if (upper.startsWith(prefix)) {
                    return {Kind::Expired, upper, true};
                }
            }
            return {Kind::Expired, QStringLiteral("EXPIRED"), true};
        }
    }

    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (digits.match(value).hasMatch()) {
        bool ok = false;
        const qint64 seconds = value.toLongLong(&ok);
        // A number too large for 64 bits or for the calendar limit is not treated as a date; it
        // falls through to the last line and is shown as raw text.
        if (ok && seconds > 0 && seconds <= kLastRepresentableSecond) {
            // The comparison is strict, so an account whose expiry is this very second still shows
            // its date.
            if (seconds < now.toSecsSinceEpoch()) {
                return {Kind::Expired, QStringLiteral("EXPIRED"), true};
            }
            // The date is in the local time zone. For example, 1767225600 gives "EXP: 01 Jan 2026"
            // in UTC, but the last day of 2025 in zones west of it.
            const QDate date = QDateTime::fromSecsSinceEpoch(seconds).date();
            return {Kind::Expiry,
                    QStringLiteral("EXP: %1 %2 %3")
                        .arg(date.day(), 2, 10, QLatin1Char('0'))
                        .arg(monthAbbreviation(date.month()))
                        .arg(date.year()),
                    false};
        }
    }
    // Text that is neither a known word nor a usable number, such as "2026-01-31", is shown
    // unchanged as "EXP: 2026-01-31".
    return {Kind::Expiry, QStringLiteral("EXP: ") + value, false};
}

AccountStatusChip PlaylistAccountStatusService::statusChip(const QVariant& expDate) const {
    return statusChip(expDate, m_clock());
}

// No result means that the playlist is to be treated as a plain link. The separate user name and
// password fields win over an account embedded in the link.
std::optional<PlaylistAccountStatusService::XtreamAccount>
PlaylistAccountStatusService::xtreamAccountOf(const Record& playlist) {
    const QString type = record::textOf(playlist, QStringLiteral("type")).toLower();
    const QString url = record::textOf(playlist, QStringLiteral("url"));
    XtreamAccount account{XtreamAddress::cleanBaseUrl(url),
                          record::textOf(playlist, QStringLiteral("username")).trimmed(),
                          record::textOf(playlist, QStringLiteral("password")).trimmed()};
    if (account.username.isEmpty()) {
        // A link that carries the account reaches the server at its own scheme, host and port;
        // the rest of the link (get.php and its query) is no part of the server address.
        if (const auto fromLink = XtreamAddress::accountInLink(url)) {
            // The whole account is replaced, password and server included, so that parts of two
            // sources are never mixed.
            account = {fromLink->baseUrl, fromLink->username, fromLink->password};
        }
    }
    // A type containing "xtream" is enough even when credentials are missing; any other type needs
    // both user name and password. A playlist of another type whose link carries an account is
    // therefore checked through the account address too.
    const bool known = !account.username.isEmpty() && !account.password.isEmpty();
    if (!type.contains(QLatin1String("xtream")) && !known) {
        return std::nullopt;
    }
    return account;
}

// Returns the text to be stored as exp_date. It is never blank, so a stored answer, even an
// offline one, keeps later fetches from asking about that row again.
QString PlaylistAccountStatusService::xtreamStatusOf(const HttpResponse& response) {
    const QString offline = QStringLiteral("INACTIVE / OFFLINE");
    if (!response.hasResponse) {
        return offline;
    }
    const int code = response.status;
    if (code == 401 || code == 403 || code == 451) {
        return QStringLiteral("INACTIVE (HTTP %1)").arg(code);
    }
    if (code == 404) {
        return QStringLiteral("NOT FOUND (404)");
    }
    if (code == 884) {
        return QStringLiteral("MAX CONNECTIONS (884)");
    }
    // Comes after the status codes, so that a known code gives the more precise text, and before
    // the parsing, since a rejection page need not be JSON.
    if (hasForbiddenBody(response)) {
        return QStringLiteral("EXPIRED / BLOCKED");
    }
    const QJsonDocument doc = QJsonDocument::fromJson(response.body);
    // An answer that is not a JSON object, such as an HTML error page, counts as offline whatever
    // its status code.
    if (!doc.isObject()) {
        return offline;
    }
    const std::optional<QJsonObject> info = userInfoOf(doc);
    // The provider's own word is kept in upper case: "Banned" is stored as "BANNED", which the
    // chip recognises. A missing, empty or non-text status becomes "EXPIRED".
    if (info && XtreamAccountAnswer::isRefused(*info)) {
        const QString status = info->value(QStringLiteral("status")).toString();
        return status.isEmpty() ? QStringLiteral("EXPIRED") : status.toUpper();
    }
    // For an account in good standing the expiry goes on unchanged, normally as seconds since
    // 1970. A missing or null date means no end and is stored as "Unlimited", which the chip reads
    // in any letter case.
    const QString expDate =
        info ? jsontext::scalar(info->value(QStringLiteral("exp_date"))) : QString();
    if (expDate.trimmed().isEmpty() || expDate == QLatin1String("null")) {
        return QStringLiteral("Unlimited");
    }
    return expDate;
}

QString PlaylistAccountStatusService::linkStatusOf(const HttpResponse& response) {
    if (!response.hasResponse) {
        return QStringLiteral("INACTIVE / OFFLINE");
    }
    const int code = response.status;
    if (code == 401 || code == 403 || code == 451) {
        return QStringLiteral("INACTIVE (HTTP %1)").arg(code);
    }
    if (code == 404) {
        return QStringLiteral("NOT FOUND (404)");
    }
    if (hasForbiddenBody(response)) {
        return QStringLiteral("EXPIRED / BLOCKED");
    }
    // A plain link has no expiry to report, so 200 becomes "Active": statusChip shows no chip for
    // it, yet the row no longer counts as blank. Other codes not handled above, 500 or 884 for
    // instance, end as offline.
    if (code == 200) {
        return QStringLiteral("Active");
    }
    return QStringLiteral("INACTIVE / OFFLINE");
}

// No result means there is nothing to warn about, and that includes a server that gave no
// response: being unreachable is judged by unreachableReasonOf instead.
std::optional<QString> PlaylistAccountStatusService::xtreamWarningOf(const HttpResponse& response) {
    if (!response.hasResponse) {
        return std::nullopt;
    }
    const int code = response.status;
    if (code == 401 || code == 403) {
        return QStringLiteral("Account expired or access blocked by provider (HTTP %1).").arg(code);
    }
    if (code == 404) {
        return QStringLiteral("Server URL not found (HTTP 404).");
    }
    if (code == 884) {
        return QStringLiteral("Max connections reached or provider IP blocked (884).");
    }
    if (hasForbiddenBody(response)) {
        return QStringLiteral(
            "Access rejected by provider (403 Forbidden). Account may be expired.");
    }
    // A body that does not parse gives an empty document, hence no user_info and no warning. A
    // refused account with status "Banned" gives "Account is Banned on provider server."
    const std::optional<QJsonObject> info = userInfoOf(QJsonDocument::fromJson(response.body));
    if (info && XtreamAccountAnswer::isRefused(*info)) {
        const QString status = info->value(QStringLiteral("status")).toString();
        return QStringLiteral("Account is %1 on provider server.")
            .arg(status.isEmpty() ? QStringLiteral("inactive") : status);
    }
    return std::nullopt;
}

// Other statuses, 500 among them, give no warning, because they say nothing about the link itself
// having been refused.
std::optional<QString> PlaylistAccountStatusService::linkWarningOf(const HttpResponse& response) {
    if (!response.hasResponse) {
        return std::nullopt;
    }
    const int code = response.status;
    if (code == 401 || code == 403) {
        return QStringLiteral("M3U playlist link expired or blocked (HTTP %1).").arg(code);
    }
    if (code == 404) {
        return QStringLiteral("M3U playlist link not found (HTTP 404).");
    }
    if (hasForbiddenBody(response)) {
        return QStringLiteral("M3U playlist link is inactive or rejected (403 Forbidden).");
    }
    return std::nullopt;
}

// Works through the playlists one at a time, waiting for each answer before the next request. The
// list is taken by value because the coroutine keeps using it across suspensions, when the
// caller's own list may be gone.
QCoro::Task<> PlaylistAccountStatusService::fetchAndCacheMissingExpDates(RecordList playlists) {
    const QPointer<PlaylistAccountStatusService> self(this);
    HttpClient* client = m_fetchClient;
    DatabaseHelper& store = m_store;
    for (const Record& playlist : playlists) {
        const qint64 id = record::intOf(playlist, QStringLiteral("id"));
        // Skips rows without a valid database id, rows that already have a status, and ids asked
        // about before. An id is noted before its request starts, so a second fetch running
        // meanwhile skips it as well.
        if (id <= 0 || !isBlankStatus(playlist.value(QStringLiteral("exp_date"))) ||
            m_asked.contains(id)) {
            continue;
        }
        // List loads follow each other quickly, each starting a fetch over the rows it read: a
        // row this service has already asked about is not asked about again.
        m_asked.insert(id);
        QString status;
        if (const auto account = xtreamAccountOf(playlist)) {
            auto request = client->get(accountCheckUrl(*account));
            const HttpResponse response = co_await std::move(request);
            status = xtreamStatusOf(response);
        } else {
            const QString link = record::textOf(playlist, QStringLiteral("url")).trimmed();
            if (link.isEmpty()) {
                // Nothing is stored for an empty address, so the row stays blank, but its id
                // remains noted and this object does not look at it again.
                continue;
            }
            auto request = client->get(QUrl(link));
            const HttpResponse response = co_await std::move(request);
            status = linkStatusOf(response);
        }
        // The screen that asked may have closed while the provider answered.
        if (!self) {
            co_return;
        }
        // The status is stored before the signal goes out, so a listener that reads the row again
        // finds the new value. Storing suspends once more, hence the second check that the object
        // still exists before it emits.
        auto write = store.updatePlaylistExpDate(id, status);
        co_await std::move(write);
        if (!self) {
            co_return;
        }
        emit expDateFetched(id, status);
    }
}

// The reason is a fragment for the caller to build into a sentence, such as "it answered HTTP
// 503". Any status below 500 counts as reached, even 401 or 404, because the server did answer.
std::optional<QString>
PlaylistAccountStatusService::unreachableReasonOf(const HttpResponse& response) {
    if (!response.hasResponse) {
        const QString why = response.errorText.trimmed();
        return why.isEmpty() ? QStringLiteral("no answer") : why;
    }
    // 884 is how panels refuse one connection too many: reached, and reported as an account
    // status elsewhere.
    if (response.status >= 500 && response.status != 884) {
        return QStringLiteral("it answered HTTP %1").arg(response.status);
    }
    return std::nullopt;
}

void PlaylistAccountStatusService::noteReached(qint64 playlistId) {
    m_reachedAt.insert(playlistId, m_clock());
}

QCoro::Task<std::optional<QString>>
PlaylistAccountStatusService::providerUnreachable(Record playlist) {
    // A catalogue downloaded a minute ago says more than one more request would.
    constexpr qint64 kReachedForSecs = 60;
    const auto reached = m_reachedAt.constFind(record::intOf(playlist, QStringLiteral("id")));
    // A contact noted 59 s ago spares the request; at 60 s the provider is asked again. Only
    // noteReached refreshes that time, not a successful check here.
    if (reached != m_reachedAt.cend() && reached->secsTo(m_clock()) < kReachedForSecs) {
        co_return std::nullopt;
    }
    HttpClient* client = m_checkClient;
    QUrl address;
    if (const auto account = xtreamAccountOf(playlist)) {
        address = accountCheckUrl(*account);
    } else {
        address = QUrl(record::textOf(playlist, QStringLiteral("url")).trimmed());
    }
    // Without an address there is nothing to ask, and the playlist is not reported as unreachable.
    if (address.isEmpty()) {
        co_return std::nullopt;
    }
    auto request = client->get(address);
    const HttpResponse response = co_await std::move(request);
    co_return unreachableReasonOf(response);
}

// Asks afresh on each call, regardless of a stored status or a recently noted contact, and leaves
// the stored status alone. No result means no warning, not proof that the account works: a
// provider that does not respond gives the same.
QCoro::Task<std::optional<QString>>
PlaylistAccountStatusService::validatePlaylistAccount(Record playlist) {
    HttpClient* client = m_checkClient;
    if (const auto account = xtreamAccountOf(playlist)) {
        auto request = client->get(accountCheckUrl(*account));
        const HttpResponse response = co_await std::move(request);
        co_return xtreamWarningOf(response);
    }
    const QString link = record::textOf(playlist, QStringLiteral("url")).trimmed();
    if (link.isEmpty()) {
        co_return std::nullopt;
    }
    auto request = client->get(QUrl(link));
    const HttpResponse response = co_await std::move(request);
    co_return linkWarningOf(response);
}
