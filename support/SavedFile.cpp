#include "support/SavedFile.h"

#include <QSaveFile>

// A file not committed is discarded when it goes, and keeps the reason of its failed write.
bool CommitWhole(QSaveFile& file)
{
    return file.flush() && file.commit();
}
