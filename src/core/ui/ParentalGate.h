#pragma once

#include "core/services/ParentalControl.h"
#include "core/utils/Record.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class DatabaseHelper;
class Screen;
class TvDialogModel;

// The one answer to "may this open or play now, or must the user type the PIN first?" for every
// way to a channel, film or series: a category list, a channel number, a search result, a
// favourite, a catch-up programme, a row of the home screens. With the parental lock on, anything
// whose category is adult asks for the PIN (with blocking on as well such things are not listed
// at all, and the gate still asks for whatever reaches it anyway).
//
// A screen owns one gate, and what the PIN unlocked there stays unlocked until the user leaves
// that screen: the gate goes with it. A screen that shows nothing locked itself (home, the
// favourites, search) hands each unlock over to the screen it opens and keeps none. A screen opened
// from an unlocked item (its details, the player) is part of the same visit and gets the unlock in
// its route arguments (carry()), so it does not ask twice; coming back later through another screen
// asks again.
class ParentalGate {
public:
    // What the gate asks of its screen: to show the PIN prompt, and a short notice.
    struct Host {
        std::function<void(std::unique_ptr<TvDialogModel>)> openDialog;
        std::function<void(const QString& text)> notifyError;
    };
    enum class Answer { Open, AskPin };

    // The route argument with the categories unlocked on the way to a screen (a list of names).
    static inline const QString kUnlockedArgument = QStringLiteral("parental_unlocked");

    // `arguments`: the route arguments of the gate's screen, which may carry unlocks.
    explicit ParentalGate(DatabaseHelper* store, const Record& arguments = {});

    // The category that decides for a catalogue row (a channel, film, series or a card's row).
    [[nodiscard]] static QString categoryOf(const Record& item);
    // The answer for something of `category` under `settings`, in this visit.
    [[nodiscard]] Answer answer(const ParentalSettings& settings, const QString& category) const;
    [[nodiscard]] bool isUnlocked(const QString& category) const;

    // Runs `then` at once when nothing can be locked, else once the settings say it may open or
    // the right PIN was typed; nothing when the prompt is cancelled or `context` (the screen) is
    // gone meanwhile. The gate must live as long as `context`.
    QCoro::Task<> open(QString category, QObject* context, Host host, std::function<void()> then);
    QCoro::Task<> openItem(Record item, QObject* context, Host host, std::function<void()> then) {
        return open(categoryOf(item), context, std::move(host), std::move(then));
    }
    // The same started from `screen`, which shows the prompt and the notices and holds the gate:
    // what every way to a channel, film or series calls before it plays or opens `item`.
    void guard(Screen& screen, const Record& item, std::function<void()> then);
    void guardCategory(Screen& screen, const QString& category, std::function<void()> then);

    // Whether something of `category` would ask for the PIN now; never asks. False when the
    // settings cannot be read.
    QCoro::Task<bool> wouldAsk(QString category);

    // The route arguments for a screen opened with `item` from this one: they carry the item's
    // unlock along (nothing is added for an item that needs none).
    [[nodiscard]] Record carry(Record arguments, const Record& item) const;
    // carry() for a screen that only lists such things and opens each in another screen (home,
    // favourites, search): the unlock goes with the item and this screen asks again next time.
    [[nodiscard]] Record handOver(Record arguments, const Record& item);

private:
    DatabaseHelper* m_store;
    QSet<QString> m_unlocked;
};
