/*
 * Joins a PicListReader to the decode pipeline: one step reads a record's bytes and returns a job
 * that decodes them, another hands picture and bytes to the caller.
 */
#include "piclist/ListReading.h"

#include "piclist/ReplaceableList.h"
#include "pictures/DecodePipeline.h"
#include "platform/Errors.h"
#include "platform/ShownPath.h"

#include <deque>
#include <utility>

int CountToRead(PicListReader& reader, const ListReading& how) {
    const qint32 stored = reader.ReadStoredCount();
    if (stored < 0 && how.negativeCountIsDamage)
        throw EReadError(QStringLiteral("Lesefehler in %1: Die Anzahl %2 ist ungültig.")
                             .arg(ShownPath(reader.Name()))
                             .arg(stored)
                             .toStdString());
    return PicListReader::LimitedCount(stored, how.recordLimit);
}

ListRead ReadList(PicListReader& reader, const ListReading& how) {
    ListRead result;
    const int count = CountToRead(reader, how);
    // The count before the limit: with 12 stored and a limit of 10, read ends at 10 and the list
    // is not whole.
    result.stored = reader.ReadStoredCount();
    if (how.counted)
        how.counted(count);

    // Filled by prepare and emptied by deliver, both in file order, so the front belongs to the
    // picture being delivered.
    std::deque<QByteArray> jpegs; // of the records read ahead, oldest first
    DecodeSteps steps;
    steps.prepare = [&reader, &jpegs](int index) -> DecodeJob {
        // Queue and job share one buffer through their own QByteArray, so neither needs the other
        // to live on.
        const QByteArray jpeg = reader.ReadRecordBytes();
        jpegs.push_back(jpeg);
        // DecodeRecord is const and reads nothing of the reader but the list's name.
        return [&reader, jpeg, number = index + 1] { return reader.DecodeRecord(jpeg, number); };
    };
    steps.before = [&how, count](int index) {
        if (how.before)
            how.before(index, count);
    };
    steps.deliver = [&](int index, QImage picture) {
        QByteArray jpeg = std::move(jpegs.front());
        jpegs.pop_front();
        ++result.read;
        how.deliver(index, std::move(picture), std::move(jpeg));
    };
    RunDecodePipeline(count, steps, how.jobs);
    // Reached only without an exception; 0 stored and 0 read is whole, a negative count is not.
    if (result.Whole())
        NoteWholeList(reader.Name());
    return result;
}
