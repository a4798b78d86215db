#pragma once

#include <QByteArrayView>

#include <optional>

// The named character references of HTML 4 ("&eacute;", "&middot;", "&nbsp;" ...), which guides
// and provider texts written from web pages carry although XML itself knows only five.
class HtmlEntities {
public:
    // The character `name` (without '&' and ';', letter case significant) stands for.
    [[nodiscard]] static std::optional<char32_t> codePoint(QByteArrayView name);

    // The longest name in the set, so a reader knows how far to look for the ';'.
    static constexpr qsizetype kLongestName = 8;
};
