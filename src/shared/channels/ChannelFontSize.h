#pragma once

#include <QList>
#include <QString>

// How large channel names and numbers are drawn in every channel list. A small value type: the
// four sizes and the label travel with the value, and the key is what the settings table stores.
class ChannelFontSize {
public:
    enum Value { compact, normal, large, extraLarge };

    constexpr ChannelFontSize() = default;
    constexpr ChannelFontSize(Value value) : m_value(value) {} // NOLINT: a value reads as its type

    // Lenient on purpose: older builds and hand-edited stores wrote other spellings.
    [[nodiscard]] static ChannelFontSize fromKey(const QString& key);
    // Every value in display order.
    [[nodiscard]] static QList<ChannelFontSize> values();

    [[nodiscard]] constexpr Value value() const { return m_value; }
    [[nodiscard]] QString key() const;
    [[nodiscard]] int titleSize() const;
    [[nodiscard]] int numberSize() const;
    [[nodiscard]] int cardTitleSize() const;
    [[nodiscard]] int cardSubtitleSize() const;
    [[nodiscard]] QString label() const;
    // The second line of the choice in the settings dialog.
    [[nodiscard]] QString subtitle() const;

    friend constexpr bool operator==(ChannelFontSize a, ChannelFontSize b) {
        return a.m_value == b.m_value;
    }

private:
    Value m_value = large;
};
