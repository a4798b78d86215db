#include "FaultRules.h"

#include <charconv>
#include <string_view>

namespace {

// Accepts a text only if all of it is a non-negative decimal number: "12x", "-1", an empty text
// and a value too large for long all give nullopt.
std::optional<long> toNumber(const std::string& text) {
    long value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

} // namespace

std::optional<Fault> FaultRules::parseAction(const std::string& action) {
    const auto colon = action.find(':');
    const std::string name = action.substr(0, colon);
    const std::string arg = colon == std::string::npos ? std::string() : action.substr(colon + 1);
    const auto number = toNumber(arg);
    Fault f;
    if (const auto status = toNumber(name); status && arg.empty()) {
        if (*status < 100 || *status > 999) {
            return std::nullopt;
        }
        f.kind = Fault::Kind::Status;
        f.status = static_cast<int>(*status);
    } else if (name == "unauthorized" && arg.empty()) {
        f.kind = Fault::Kind::Unauthorized;
    } else if (name == "html" && arg.empty()) {
        f.kind = Fault::Kind::HtmlError;
    } else if (name == "slow" && number) {
        f.kind = Fault::Kind::Slow;
        f.millis = static_cast<int>(*number);
    } else if (name == "stall" && (arg.empty() || number)) {
        f.kind = Fault::Kind::Stall;
        f.millis = number ? static_cast<int>(*number) : 60000;
    } else if (name == "drip" && number) {
        f.kind = Fault::Kind::Drip;
        f.millis = static_cast<int>(*number);
    } else if (name == "truncate" && (arg.empty() || number)) {
        f.kind = Fault::Kind::Truncate;
        f.bytes = number ? static_cast<std::size_t>(*number) : 0;
    } else if (name == "malformed" && arg.empty()) {
        f.kind = Fault::Kind::Malformed;
    } else if (name == "empty" && arg.empty()) {
        f.kind = Fault::Kind::Empty;
    } else if (name == "gzip" && arg.empty()) {
        f.kind = Fault::Kind::Gzip;
    } else if (name == "gzipcut" && (arg.empty() || number)) {
        f.kind = Fault::Kind::GzipCut;
        f.bytes = number ? static_cast<std::size_t>(*number) : 0;
    } else if ((name == "liveend" || name == "livereset" || name == "livestall") && number) {
        f.kind = name == "liveend"     ? Fault::Kind::LiveEnd
                 : name == "livereset" ? Fault::Kind::LiveReset
                                       : Fault::Kind::LiveStall;
        f.millis = static_cast<int>(*number);
    } else if (name == "cut" && (arg.empty() || number)) {
        f.kind = Fault::Kind::Cut;
        f.bytes = number ? static_cast<std::size_t>(*number) : 0;
    } else if (name == "object" && arg.empty()) {
        f.kind = Fault::Kind::JsonObject;
    } else if (name == "huge" && (arg.empty() || number)) {
        f.kind = Fault::Kind::Huge;
        f.bytes = number ? static_cast<std::size_t>(*number) : (std::size_t(4) << 30);
    } else if (name == "gzipbomb" && (arg.empty() || number)) {
        f.kind = Fault::Kind::GzipBomb;
        f.bytes = number ? static_cast<std::size_t>(*number) : (std::size_t(1) << 30);
    } else if (name == "noauth" && arg.empty()) {
        f.kind = Fault::Kind::NotAuthorised;
    } else if (name == "redirect" && !arg.empty()) {
        f.kind = Fault::Kind::Redirect;
        f.target = arg;
    } else {
        return std::nullopt;
    }
    return f;
}

bool FaultRules::parse(const std::string& ruleText, std::string* error) {
    // Rules are collected here first, so an error in the last one leaves the active list
    // untouched.
    std::vector<std::pair<std::string, Fault>> parsed;
    std::size_t start = 0;
    // A trailing comma leaves start equal to the size, which gives one more, empty rule that is
    // skipped. An empty text takes the same way and succeeds without adding anything.
    while (start <= ruleText.size()) {
        auto end = ruleText.find(',', start);
        if (end == std::string::npos) {
            end = ruleText.size();
        }
        const std::string rule = trimmed(ruleText.substr(start, end - start));
        start = end + 1;
        if (rule.empty()) {
            continue;
        }
        // The action starts after the rightmost "=" whose remainder parses as one, so both
        // the pattern and a redirect address may hold "=" themselves.
        std::string pattern;
        std::optional<Fault> fault;
        // For "a=redirect:/x?y=z" the first try is "z", which is no action; the next "=" to the
        // left leaves "redirect:/x?y=z", and the pattern is "a". Stopping at position 0 keeps the
        // pattern from being empty and eq - 1 from wrapping round.
        for (auto eq = rule.rfind('='); eq != std::string::npos && eq > 0;
             eq = rule.rfind('=', eq - 1)) {
            fault = parseAction(trimmed(rule.substr(eq + 1)));
            if (fault) {
                pattern = rule.substr(0, eq);
                break;
            }
        }
        if (pattern.empty() || !fault) {
            if (error) {
                *error = "bad fault rule: " + rule;
            }
            return false;
        }
        parsed.emplace_back(pattern, *fault);
    }
    for (const auto& [pattern, fault] : parsed) {
        set(pattern, fault);
    }
    return true;
}

// Replacing a fault keeps the rule's place in the list and with it its precedence; a new pattern
// goes to the end and yields to all earlier matches.
void FaultRules::set(const std::string& pattern, const Fault& fault) {
    const std::lock_guard lock(m_mutex);
    for (auto& rule : m_rules) {
        if (rule.first == pattern) {
            rule.second = fault;
            return;
        }
    }
    m_rules.emplace_back(pattern, fault);
}

void FaultRules::remove(const std::string& pattern) {
    const std::lock_guard lock(m_mutex);
    std::erase_if(m_rules, [&](const auto& r) { return r.first == pattern; });
}

void FaultRules::clear() {
    const std::lock_guard lock(m_mutex);
    m_rules.clear();
}

// Returns a copy, so the caller can use the fault after the lock is released, even if the rule is
// changed or removed meanwhile.
std::optional<Fault> FaultRules::match(const std::string& target) const {
    const std::lock_guard lock(m_mutex);
    for (const auto& [pattern, fault] : m_rules) {
        // A lone "$" is treated as ordinary text, since removing it would leave an empty tail that
        // ends every target.
        if (pattern.size() > 1 && pattern.back() == '$') {
            const std::string_view tail(pattern.data(), pattern.size() - 1);
            // The length check must come first, because the subtraction in the comparison would
            // wrap round for a target shorter than the tail.
            if (target.size() >= tail.size() &&
                target.compare(target.size() - tail.size(), tail.size(), tail) == 0) {
                return fault;
            }
        } else if (target.find(pattern) != std::string::npos) {
            // An empty pattern would be found in every target. parse() refuses one, but set()
            // stores whatever it is given.
            return fault;
        }
    }
    return std::nullopt;
}
