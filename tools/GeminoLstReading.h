// gemino-lst's reading of list files: the list service's reading with a bar, failures in the
// editors' words.
#pragma once

#include "GeminoLstFailure.h"
#include "piclist/ListReading.h"
#include "platform/Errors.h"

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

// How gemino-lst reads a list: every record (the card-face limit belongs to the editors' adding),
// a negative count as damage, decoding on jobs threads (0: as many as cores), the bar moving on
// with each record. deliver receives each record's number (1-based), picture and bytes.
ListReading ToolReading(int jobs, ProgressBar& bar,
                        std::function<void(int number, QImage picture, QByteArray jpeg)> deliver);

// The number of records gemino-lst reads of the list: all, a negative count being damage.
int ToolCount(PicListReader& reader);
