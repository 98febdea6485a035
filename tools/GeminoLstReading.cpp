// gemino-lst's reading of list files: the messages and the records in order off the pipeline.
#include "GeminoLstReading.h"

#include "DecodePipeline.h"
#include "GeminoLstConsole.h"
#include "ShownPath.h"

#include <deque>

QString NotFound(const QString& path) {
    return QStringLiteral("Die Datei %1 konnte nicht gefunden werden!").arg(ShownPath(path));
}

LstFailure Damaged(const QString& path, const std::exception& error) {
    return LstFailure(
        QStringLiteral("Die Datei %1 ist beschädigt oder sie ist keine gültige Bilderliste!\n%2")
            .arg(ShownPath(path), QString::fromUtf8(error.what())));
}

LstFailure OutOfMemory(const QString& path) {
    return LstFailure(QStringLiteral("Die Liste %1 kann nicht gelesen werden: Der Speicher reicht "
                                     "nicht.")
                          .arg(ShownPath(path)));
}

int StoredCount(PicListReader& reader, const QString& path) {
    const qint32 stored = reader.ReadStoredCount();
    if (stored < 0)
        throw EReadError(QStringLiteral("Lesefehler in %1: Die Anzahl %2 ist ungültig.")
                             .arg(ShownPath(path))
                             .arg(stored)
                             .toStdString());
    return stored;
}

void ReadRecords(PicListReader& reader, int count, int jobs, ProgressBar& bar,
                 const RecordSink& sink) {
    std::deque<qsizetype> sizes; // of the records read ahead, oldest first
    DecodeSteps steps;
    steps.prepare = [&reader, &sizes](int index) -> DecodeJob {
        const QByteArray jpeg = reader.ReadRecordBytes();
        sizes.push_back(jpeg.size());
        // DecodeRecord is const and reads nothing of the reader but the list's name.
        return [&reader, jpeg, number = index + 1] { return reader.DecodeRecord(jpeg, number); };
    };
    steps.before = [&bar](int index) { bar.Set(index); };
    steps.deliver = [&](int index, QImage picture) {
        const qsizetype bytes = sizes.front();
        sizes.pop_front();
        sink(index + 1, bytes, std::move(picture));
        bar.Set(index + 1);
    };
    RunDecodePipeline(count, steps, jobs);
}
