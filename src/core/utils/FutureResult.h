#pragma once

#include <QFuture>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <utility>

// Awaits a worker's result and moves it out of the future. Awaiting a QFuture directly hands
// back a shared copy while the future keeps its own; a catalogue of many thousand records kept
// that way is freed wherever the last future goes, which is the UI thread at the end of the
// awaiting coroutine. Taken out, the records go with whoever they are handed to next.
template <typename T> QCoro::Task<T> takeResult(QFuture<T> future) {
    auto done = qCoro(future).waitForFinished();
    (void)co_await std::move(done);
    co_return future.takeResult();
}
