/*
 * Keeps the pixel sizes and texts of the channel font choices in one table and answers every
 * accessor from the row of the current value. Text keys are turned into values leniently, while
 * the key handed back is always the table's own spelling.
 */
#include "shared/channels/ChannelFontSize.h"

namespace {

struct Sizes {
    const char* key;
    int title;
    int number;
    int cardTitle;
    int cardSubtitle;
    const char* label;
};

// Rows are found by enum value, so their order must match ChannelFontSize::Value; a new size needs
// its row at the same position.
constexpr Sizes kSizes[] = {
    {"compact", 21, 18, 16, 13, "Compact (21px)"},
    {"normal", 23, 19, 17, 13, "Normal (23px)"},
    {"large", 25, 20, 18, 14, "Large (25px - Recommended)"},
    {"extraLarge", 28, 22, 20, 16, "Extra Large (28px)"},
};

const Sizes& sizesOf(ChannelFontSize size) {
    return kSizes[static_cast<int>(size.value())];
}

} // namespace

// Comparison is done in lower case, so the stored "extraLarge" is matched as "extralarge". New
// spellings must be added here in lower case or they can never match.
ChannelFontSize ChannelFontSize::fromKey(const QString& key) {
    const QString k = key.toLower();
    if (k == QLatin1String("compact") || k == QLatin1String("small")) {
        return compact;
    }
    if (k == QLatin1String("normal") || k == QLatin1String("medium")) {
        return normal;
    }
    if (k == QLatin1String("extralarge") || k == QLatin1String("extra_large") ||
        k == QLatin1String("xl")) {
        return extraLarge;
    }
    // "large" itself, an empty key and any unknown spelling end here, the same value a
    // default-constructed size has.
    return large;
}

QList<ChannelFontSize> ChannelFontSize::values() {
    return {compact, normal, large, extraLarge};
}

QString ChannelFontSize::key() const {
    return QString::fromLatin1(sizesOf(*this).key);
}

int ChannelFontSize::titleSize() const {
    return sizesOf(*this).title;
}

int ChannelFontSize::numberSize() const {
    return sizesOf(*this).number;
}

int ChannelFontSize::cardTitleSize() const {
    return sizesOf(*this).cardTitle;
}

int ChannelFontSize::cardSubtitleSize() const {
    return sizesOf(*this).cardSubtitle;
}

QString ChannelFontSize::label() const {
    return QString::fromLatin1(sizesOf(*this).label);
}

QString ChannelFontSize::subtitle() const {
    return QStringLiteral("Channel Title: %1px \u2022 Number: %2px")
        .arg(titleSize())
        .arg(numberSize());
}
