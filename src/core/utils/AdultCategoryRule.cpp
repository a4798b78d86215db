#include "core/utils/AdultCategoryRule.h"

#include <array>

namespace {

// Lower-case words; "18+" ends in a symbol, so its right edge is a boundary on its own.
constexpr std::array<QStringView, 4> kWords{u"xxx", u"adult", u"18+", u"porn"};

bool isWordChar(QChar c) {
    return c.isLetterOrNumber();
}

} // namespace

bool AdultCategoryRule::isAdult(QStringView name) {
    if (name.size() < 3) {
        return false;
    }
    const QString lower = name.toString().toLower();
    for (const QStringView word : kWords) {
        qsizetype from = 0;
        while (true) {
            const qsizetype at = lower.indexOf(word, from);
            if (at < 0) {
                break;
            }
            const qsizetype end = at + word.size();
            const bool leftEdge = at == 0 || !isWordChar(lower.at(at - 1));
            const bool rightEdge =
                end >= lower.size() || !isWordChar(word.back()) || !isWordChar(lower.at(end));
            if (leftEdge && rightEdge) {
                return true;
            }
            from = at + 1;
        }
    }
    return false;
}

bool AdultCategoryRule::isAdultUtf8(const char* text, int length) {
    if (text == nullptr || length < 3) {
        return false;
    }
    // Most names hold none of the words' letters in a row; skip the conversion for them.
    bool candidate = false;
    for (int i = 0; i + 2 < length && !candidate; ++i) {
        const char a = static_cast<char>(text[i] | 0x20);
        const char b = static_cast<char>(text[i + 1] | 0x20);
        candidate = (a == 'x' && b == 'x') || (a == 'a' && b == 'd') ||
                    (text[i] == '1' && text[i + 1] == '8') || (a == 'p' && b == 'o');
    }
    return candidate && isAdult(QString::fromUtf8(text, length));
}
