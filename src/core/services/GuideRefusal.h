#pragma once

#include <QByteArrayView>
#include <QString>

// Why a downloaded guide was not taken, and the line the guide's status shows for it. A refused
// guide never replaces the one the app has.
class GuideRefusal {
public:
    enum class Reason {
        None,         // taken
        Unreachable,  // no answer at all
        Status,       // an answer other than 2xx
        Empty,        // an answer without a body
        WebPage,      // an HTML page where the guide should be
        NotAGuide,    // something else that is not XMLTV
        Cut,          // XMLTV that ends before its closing tag
        NoProgrammes, // whole XMLTV without one usable programme
        TooLarge,     // unpacks past its bound
    };

    GuideRefusal() = default;
    explicit GuideRefusal(Reason reason, int status = 0) : m_reason(reason), m_status(status) {}

    // What a guide text that is not whole is: cut short, a web page, or something else.
    [[nodiscard]] static GuideRefusal ofBrokenText(QByteArrayView utf8);

    [[nodiscard]] Reason reason() const { return m_reason; }
    [[nodiscard]] bool refused() const { return m_reason != Reason::None; }
    // The status line: what happened, and whether the guide shown is still the one we had.
    [[nodiscard]] QString message(bool guideKept) const;

private:
    Reason m_reason = Reason::None;
    int m_status = 0;
};
