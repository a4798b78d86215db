/*
 * Gathers the guide's visible strings in one namespace, as inline constants so that the header can
 * be included from several sources that then share a single definition of each. The guide's code
 * refers to a text by its constant, so a wording is changed here and nowhere else.
 */
#pragma once

#include <QString>

// The texts the guide shows, exactly as shown.
namespace guidetexts {
inline const QString kTitle = QStringLiteral("TV Guide");
inline const QString kNoInformation = QStringLiteral("No information");
inline const QString kNoChannels = QStringLiteral("No channels in this category");
inline const QString kNoGuide =
    QStringLiteral("No programme information yet: add a guide address in Settings");
inline const QString kNoArchive = QStringLiteral("This channel keeps no archive");
inline const QString kCatchupAvailable = QStringLiteral("Catch-up available");
inline const QString kReminderSet = QStringLiteral("Reminder set");
inline const QString kOnAir = QStringLiteral("On air");
inline const QString kWatch = QStringLiteral("Watch");
inline const QString kFullScreen = QStringLiteral("Full screen");
inline const QString kWatchFromStart = QStringLiteral("Watch from start");
inline const QString kRemindMe = QStringLiteral("Remind me");
inline const QString kRemoveReminder = QStringLiteral("Remove reminder");
inline const QString kClose = QStringLiteral("Close");
inline const QString kToday = QStringLiteral("Today");
inline const QString kUnnamedChannel = QStringLiteral("Channel");
inline const QString kUntitled = QStringLiteral("Untitled");
// Returned by GuideScreen::remindersLabel() when the reminder service is registered; otherwise
// that label is empty.
inline const QString kReminders = QStringLiteral("Reminders");
} // namespace guidetexts
