// gemino-lst's reading of list files: records decoded on the pipeline, failures in the editors'
// words.
#pragma once

#include "Errors.h"
#include "GeminoLstFailure.h"
#include "PicListFile.h"

#include <QImage>
#include <QString>
#include <exception>
#include <functional>
#include <new>

class ProgressBar;

// "Die Datei ... konnte nicht gefunden werden!" for a list that is not there.
QString NotFound(const QString& path);

// The failure of a list being read: the editors' words for a damaged list, then where exactly it
// broke.
LstFailure Damaged(const QString& path, const std::exception& error);

// The failure of a list whose reading ran out of memory.
LstFailure OutOfMemory(const QString& path);

// Runs a step of reading the list; the reader's failures come back as a damaged list. A file
// that is there but cannot be opened keeps its own text, as does memory that ran out.
template <class Step> auto Reading(const QString& path, Step&& step) {
    try {
        return step();
    } catch (const EFOpenError&) {
        throw;
    } catch (const EStreamError& error) {
        throw Damaged(path, error);
    } catch (const EInvalidGraphic& error) {
        throw Damaged(path, error);
    } catch (const std::bad_alloc&) {
        throw OutOfMemory(path);
    }
}

// The count as stored; a negative one cannot be a list (EReadError).
int StoredCount(PicListReader& reader, const QString& path);

// Receives each record's 1-based number, its bytes and its picture, in file order.
using RecordSink = std::function<void(int number, qsizetype bytes, QImage picture)>;

// Reads count records of the list in order and decodes them on jobs threads (0: as many as
// cores), moving the bar on; the first failure ends the reading.
void ReadRecords(PicListReader& reader, int count, int jobs, ProgressBar& bar,
                 const RecordSink& sink);
