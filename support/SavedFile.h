#pragma once

class QSaveFile;

// Writes out what the file still holds in its buffer, then puts it in place of the file it
// replaces. False when any of its bytes could not be written (errorString() says why): the old
// file then stays as it was, and the new one is discarded when the QSaveFile goes.
// (A commit alone writes the buffer out without looking at the result, so a file that filled the
// disk or passed a size limit there took the old one's place cut short.)
bool CommitWhole(QSaveFile& file);
