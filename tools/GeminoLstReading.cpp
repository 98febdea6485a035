// gemino-lst's reading of list files: the messages and the bar of a reading.
#include "GeminoLstReading.h"

#include "GeminoLstConsole.h"
#include "platform/ShownPath.h"

// Builds the German failures for list files and the settings with which a list is counted and
// read. The reading's callbacks move the bar before and after each picture's delivery, and
// counting shares the reading's rule for negative counts.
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

ListReading ToolReading(int jobs, ProgressBar& bar,
                        std::function<void(int number, QImage picture, QByteArray jpeg)> deliver) {
    ListReading reading;
    reading.negativeCountIsDamage = true;
    reading.jobs = jobs;
    // Both callbacks hold the bar by reference, so it must outlive the returned reading.
    reading.before = [&bar](int index, int) { bar.Set(index); };
    reading.deliver = [&bar, deliver = std::move(deliver)](int index, QImage picture,
                                                           QByteArray jpeg) {
        // Indexes start at 0 and picture numbers at 1, so index 0 is delivered as picture 1. If
        // the delivery throws, the bar stays at this picture.
        deliver(index + 1, std::move(picture), std::move(jpeg));
        bar.Set(index + 1);
    };
    return reading;
}

int ToolCount(PicListReader& reader) {
    ListReading counting;
    counting.negativeCountIsDamage = true;
    return CountToRead(reader, counting);
}
