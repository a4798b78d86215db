#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// One misbehaviour the simulator shows on demand.
struct Fault {
    enum class Kind {
        Status,        // answer `status` with a short error page
        Unauthorized,  // 200 whose body holds "401 Unauthorized"
        HtmlError,     // 200 with an HTML error page
        Slow,          // wait `millis`, then answer normally
        Stall,         // send the headers, then nothing for `millis` (default 60 s), then close
        Drip,          // the normal answer in 16 KiB pieces, `millis` apart
        Truncate,      // announce the full length, send `bytes` (default half), then close
        Malformed,     // 200 with a body cut in half and followed by garbage
        Empty,         // 200 with an empty list ("[]"), or an empty body for non-JSON answers
        Gzip,          // the normal answer, gzip-encoded with Content-Encoding: gzip
        GzipCut,       // the same, the packed body cut to `bytes` (default half) and sent whole
        Redirect,      // 302 to `target`
        Cut,           // 200 with the first `bytes` (default half) as a whole, shorter answer
        JsonObject,    // 200 with a JSON object that holds no list
        NotAuthorised, // 200 account answer with auth 0 while the status reads "Active"
        Huge,          // 200 whose body, sent without a length, goes on for `bytes` (default 4 GiB)
        GzipBomb,      // 200 with a small gzip file that unpacks to `bytes` zeros (default 1 GiB)
        // Live streams only (other answers are sent as usual): after `millis` of broadcast the
        // stream ends cleanly, the connection drops, or nothing more is sent.
        LiveEnd,
        LiveReset,
        LiveStall,
    };
    Kind kind = Kind::Status;
    int status = 500;
    int millis = 0;
    std::size_t bytes = 0;
    std::string target;
};

// Faults by request pattern. A pattern matches when it occurs in the request's path plus query
// ("/player_api.php?username=..&action=get_vod_streams"); the first matching rule wins. A pattern
// ending in "$" must end the request (`password=pass$` is the account check alone).
//
// Text form (the --faults option): rules separated by ",", each `pattern=action`, split at the
// rightmost "=" that leaves a valid action, so a pattern or an address may hold "=" too
// (`action=get_vod_streams=500`). Actions:
//   NNN            any HTTP status          unauthorized   200 + "401 Unauthorized"
//   html           200 HTML error page      slow:MS        delay, then the normal answer
//   stall[:MS]     headers, then silence    truncate[:N]   first N bytes (default half)
//   malformed      cut + garbage            empty          "[]" / empty body
//   gzip           gzip transfer encoding   redirect:URL   302 to URL (path or address)
//   gzipcut[:N]    gzip transfer encoding, the packed body ending after N bytes (default half)
//   drip:MS        the answer in 16 KiB pieces, MS apart
//   liveend:MS     a live stream ends after MS    livereset:MS   ... drops its connection
//   livestall:MS   ... sends nothing more after MS (the connection stays open)
//   cut[:N]        first N bytes (default half) as a complete answer
//   object         a JSON object without a list   noauth   auth 0, status "Active"
//   huge[:N]       the normal answer repeated for N bytes (default 4 GiB), no length announced
//   gzipbomb[:N]   a gzip file of N zeros (default 1 GiB): about a thousandth of that on the wire
class FaultRules {
public:
    // Adds the rules of `ruleText`; false (rules unchanged) with `error` set when it does not
    // parse.
    bool parse(const std::string& ruleText, std::string* error = nullptr);
    // Adds a rule or replaces the rule with the same pattern.
    void set(const std::string& pattern, const Fault& fault);
    void remove(const std::string& pattern);
    void clear();
    [[nodiscard]] std::optional<Fault> match(const std::string& target) const;

    // Parses one action ("404", "slow:3000", ...).
    [[nodiscard]] static std::optional<Fault> parseAction(const std::string& action);

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, Fault>> m_rules;
};
