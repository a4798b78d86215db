/*
 * Sorts a broken guide text into a refusal reason by searching for telltale tags, without parsing
 * it, and words the status line for each reason. The result is a small value that carries the
 * reason and, for a refused status, its number.
 */
#include "core/services/GuideRefusal.h"

#include "core/services/XmltvText.h"

#include <QByteArray>

GuideRefusal GuideRefusal::ofBrokenText(QByteArrayView utf8) {
    // Only the start is looked at: an error page says what it is in its first lines.
    const QByteArray head =
        utf8.first(std::min<qsizetype>(utf8.size(), 4096)).toByteArray().toLower();
    // Tested before the HTML tags, so a cut guide whose texts mention "<html" still counts as cut.
    // The character after "tv" keeps a tag such as "<tvshow>" from matching.
    if (head.contains("<tv>") || head.contains("<tv ")) {
        return GuideRefusal(Reason::Cut);
    }
    if (head.contains("<html") || head.contains("<!doctype html")) {
        return GuideRefusal(Reason::WebPage);
    }
    // A very large head (a long channel list) may hide the <tv> tag past 4 KB.
    if (utf8.indexOf(QByteArrayView("<tv")) >= 0) {
        return GuideRefusal(Reason::Cut);
    }
    return GuideRefusal(Reason::NotAGuide);
}

QString GuideRefusal::message(bool guideKept) const {
    QString what;
    switch (m_reason) {
    case Reason::None:
        // A guide that was taken has no refusal line, whatever `guideKept` says.
        return {};
    case Reason::Unreachable:
        what = QStringLiteral("The guide server could not be reached");
        break;
    case Reason::Status:
        what = QStringLiteral("The guide server answered %1 instead of the guide").arg(m_status);
        break;
    case Reason::Empty:
        what = QStringLiteral("The guide server sent an empty answer");
        break;
    case Reason::WebPage:
        what = QStringLiteral("The guide server sent a web page instead of the guide");
        break;
    case Reason::NotAGuide:
        what = QStringLiteral("The guide server sent something that is not a guide");
        break;
    case Reason::Cut:
        what = QStringLiteral("The guide arrived cut short");
        break;
    case Reason::NoProgrammes:
        what = QStringLiteral("The guide lists no programmes");
        break;
    case Reason::TooLarge:
        // The shift turns bytes into whole units of 2^30, rounded down, so the text follows the
        // bound when that changes.
        what = QStringLiteral("The guide is larger than %1 GB once unpacked")
                   .arg(XmltvText::kMaxInflatedBytes >> 30);
        break;
    }
    return what + (guideKept ? QStringLiteral("; the guide we had is kept")
                             : QStringLiteral("; no guide is shown"));
}
