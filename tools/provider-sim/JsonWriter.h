#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Appends JSON text to a string without building a document: the catalogue lists reach tens of
// MB and are written once, straight into their final buffer. Commas are the caller's business
// through `key()`/`item()`, which insert one when the enclosing container already has a member.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : m_out(out) {}

    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }

    // Starts a member of the current object.
    JsonWriter& key(std::string_view name) {
        separate();
        appendString(name);
        m_out += ':';
        m_pendingValue = true;
        return *this;
    }

    JsonWriter& str(std::string_view v) {
        prepareValue();
        appendString(v);
        return *this;
    }
    JsonWriter& num(std::int64_t v) {
        prepareValue();
        m_out += std::to_string(v);
        return *this;
    }
    JsonWriter& real(double v) {
        prepareValue();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", v);
        m_out += buf;
        return *this;
    }
    JsonWriter& null() {
        prepareValue();
        m_out += "null";
        return *this;
    }
    JsonWriter& boolean(bool v) {
        prepareValue();
        m_out += v ? "true" : "false";
        return *this;
    }
    // Pre-rendered JSON (an element of a list, a nested object).
    JsonWriter& raw(std::string_view json) {
        prepareValue();
        m_out += json;
        return *this;
    }

    void appendString(std::string_view v) {
        m_out += '"';
        for (const char c : v) {
            switch (c) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            case '/':
                // Providers escape slashes; readers must cope.
                m_out += "\\/";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    m_out += buf;
                } else {
                    m_out += c;
                }
            }
        }
        m_out += '"';
    }

private:
    JsonWriter& open(char c) {
        prepareValue();
        m_out += c;
        m_hasMember = false;
        return *this;
    }
    JsonWriter& close(char c) {
        m_out += c;
        m_hasMember = true;
        m_pendingValue = false;
        return *this;
    }
    void separate() {
        if (m_hasMember) {
            m_out += ',';
        }
        m_hasMember = true;
    }
    // A value right after key() needs no comma; a list element does.
    void prepareValue() {
        if (m_pendingValue) {
            m_pendingValue = false;
        } else {
            separate();
        }
    }

    std::string& m_out;
    bool m_hasMember = false;
    bool m_pendingValue = false;
};
