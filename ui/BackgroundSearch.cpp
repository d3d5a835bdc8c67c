/*
 * Runs searches of the definitions on a one-thread pool and hands results back to the object's own
 * thread. Start numbers each request and either runs the query or parks it as the single waiting
 * query, replacing any query parked before. When a search ends, Done runs the parked query if
 * there is one. Otherwise it emits Finished, but only when no later Start or Cancel has raised the
 * request number.
 */
#include "ui/BackgroundSearch.h"

#include "frontend/ResultDisplay.h"

TBackgroundSearch::TBackgroundSearch(const TOBISData& Database, QObject* Parent)
    : QObject(Parent)
    , FDatabase(Database)
{
    // With one thread, searches never overlap, so FRunning and FWaiting always describe a single
    // running search.
    FWorker.setMaxThreadCount(1);
}

TBackgroundSearch::~TBackgroundSearch()
{
    FWorker.waitForDone();
}

void TBackgroundSearch::Start(const TQuery& Query)
{
    ++FLatestRequest;
    if (FRunning)
        FWaiting = Query;
    else
        Run(Query);
}

void TBackgroundSearch::Cancel()
{
    ++FLatestRequest;
    FWaiting.reset();
}

void TBackgroundSearch::WaitForIdle()
{
    FWorker.waitForDone();
}

// The search runs for the latest request; a later one makes its result stale.
void TBackgroundSearch::Run(const TQuery& Query)
{
    // The number is captured now and compared in Done. For example, Start(A) runs as request 1 and
    // Start(B) parks B as request 2, so A's result is dropped and B runs with number 2.
    const quint64 Request = FLatestRequest;
    FRunning = true;
    FWorker.start([this, Query, Request] {
        const QStringList lines
            = FDatabase.GetMatchingLines(Query.PlusWords, Query.MinusWords, Query.Code, Query.Filter);
        const QStringList displayLines = DisplayBlocks(lines, Query.Code, Query.Filter);
        const qsizetype count = lines.size();
        // Queueing the call with this as context runs Done on the object's thread, where FRunning,
        // FWaiting and FLatestRequest are read and written without locking.
        QMetaObject::invokeMethod(
            this, [this, Request, displayLines, count] { Done(Request, displayLines, count); },
            Qt::QueuedConnection);
    });
}

void TBackgroundSearch::Done(quint64 Request, const QStringList& DisplayLines, qsizetype Count)
{
    FRunning = false;
    // A parked query means the finished result is stale, because Start raised the request number
    // when it parked the query.
    if (FWaiting) {
        const TQuery waiting = *FWaiting;
        FWaiting.reset();
        Run(waiting);
        return;
    }
    if (Request == FLatestRequest)
        emit Finished(DisplayLines, Count);
}
