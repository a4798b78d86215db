#pragma once

#include <string>
#include <vector>

// Every misbehaviour provider-sim shows on an ordinary answer, as its fault actions, for tables
// that put each request the app makes through all of them.
namespace providerfaults {

inline const std::vector<std::string>& every() {
    static const std::vector<std::string> faults = {
        "401",          "403",    "404",       "451",      "500",    "884",
        "unauthorized", "html",   "malformed", "truncate", "cut",    "object",
        "stall:300",    "drip:5", "empty",     "redirect", "noauth", "huge:6000000",
    };
    return faults;
}

// The rule for one request: `pattern` matches that request only; "redirect" points back at the
// request's own `path`, a loop no client may follow for ever.
inline std::string rule(const std::string& pattern, const std::string& fault,
                        const std::string& path) {
    return pattern + "=" + (fault == "redirect" ? "redirect:" + path : fault);
}

} // namespace providerfaults
