#pragma once

#include "obisdata/Model.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <optional>

// Searches run on a worker thread, so that a window can search while the user types without
// the typing ever waiting for a long result. Of the searches asked for while one runs only the
// last is run once it ends; a result that a later request or Cancel has overtaken is dropped.
// Finished is emitted on the thread that owns the object.
//
// The database must not change while a search runs: WaitForIdle first.
class TBackgroundSearch : public QObject
{
    Q_OBJECT

public:
    struct TQuery
    {
        QStringList PlusWords;
        QStringList MinusWords;
        TOBISCode Code {};
        TOBISCodeFilter Filter {};
    };

    explicit TBackgroundSearch(const TOBISData& Database, QObject* Parent = nullptr);
    // Waits for the search that runs; its result is dropped.
    ~TBackgroundSearch() override;

    void Start(const TQuery& Query);
    // Drops the results of every search asked for so far.
    void Cancel();
    // Returns once no search runs.
    void WaitForIdle();

signals:
    // The display blocks of the matching definitions, and how many definitions matched.
    void Finished(const QStringList& DisplayLines, qsizetype Count);

private:
    void Run(const TQuery& Query);
    void Done(quint64 Request, const QStringList& DisplayLines, qsizetype Count);

    const TOBISData& FDatabase;
    QThreadPool FWorker;
    quint64 FLatestRequest = 0;
    bool FRunning = false;
    std::optional<TQuery> FWaiting;
};
