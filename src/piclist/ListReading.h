// Reading a list file on the decoding pipeline: the one reader of the start-up, the face editor's
// "&Laden" and gemino-lst.
#pragma once

#include "piclist/PicListFile.h"

#include <QByteArray>
#include <QImage>
#include <functional>

// How a list is read; what differs between its readers is said here and nowhere else.
struct ListReading {
    // The most records read: the card-face readers stop at MaxFacePictures (ListRules.h).
    int recordLimit = NoRecordLimit;
    // A negative count: at start-up a list without pictures; where the user chose the list (the
    // face editor's "&Laden", gemino-lst) a damaged list, an EReadError.
    bool negativeCountIsDamage = false;
    // Decoding threads; 0: DefaultDecodeJobs().
    int jobs = 0;
    // The number of records to read, once the count is known. May be empty.
    std::function<void(int count)> counted;
    // Right before record index (0-based) of count is delivered, also when it failed: the place
    // for the progress. May be empty.
    std::function<void(int index, int count)> before;
    // Each record's picture with the JPEG bytes it was decoded from, in file order.
    std::function<void(int index, QImage picture, QByteArray jpeg)> deliver;
};

// What a reading that ended well read.
struct ListRead {
    qint32 stored = 0; // the count the file holds
    int read = 0;      // the records delivered
    bool Whole() const { return stored >= 0 && read == stored; }
};

// The number of records the reading takes from the list: its count (read unless the reader read
// it already), within the record limit. A negative count gives 0, or an EReadError naming the
// list where negativeCountIsDamage.
int CountToRead(PicListReader& reader, const ListReading& how);

// Reads the records of the list that reader has opened: read in file order on this thread,
// decoded on the pipeline's threads, delivered in order. A list read whole is noted, so that a
// store may replace it without asking (NoteWholeList). The first failure ends the reading with the
// pictures before it delivered: an EStreamError for a list that ends early or is damaged
// (PicListReader's budgets included), an EJPEG for a record that does not decode.
ListRead ReadList(PicListReader& reader, const ListReading& how);
