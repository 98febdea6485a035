// The file gemino-lst print writes: a PDF, a link to one, or a name where nothing is yet.
#include "PdfTarget.h"

#include "GeminoLstFailure.h"
#include "platform/RegularFile.h"
#include "platform/SafeSave.h"
#include "platform/ShownPath.h"

#include <QFile>
#include <QFileInfo>
#include <limits>
#include <memory>

#include <cerrno>
#include <sys/stat.h>

namespace {

// True for a regular file whose first bytes are a PDF's header.
bool IsPdf(const QString& path) {
    // No size limit is needed, as only five bytes are read. A file that is not opened, or is
    // shorter than the header, counts as no PDF.
    FileProblem problem = FileProblem::None;
    const std::unique_ptr<QFile> file =
        OpenRegularFile(path, std::numeric_limits<qint64>::max(), problem);
    return file && file->read(5) == "%PDF-";
}

} // namespace

QString PdfTarget(const QString& pdf) {
    // The checks below look at this path, the one that would be replaced; the name as given serves
    // the messages.
    const QString target = SaveTarget(pdf);
    const bool link = QFileInfo(pdf).isSymLink();
    const QString named =
        link ? QStringLiteral("%1 (ein Verweis auf %2)").arg(ShownPath(pdf), ShownPath(target))
             : ShownPath(pdf);
    struct stat status {};
    // lstat does not follow a link, so a target that is itself still a link fails the regular-file
    // check below.
    if (::lstat(QFile::encodeName(target).constData(), &status) != 0) {
        // Only a link that leads nowhere is refused here. For a plain name, or any other error,
        // the path goes back unchecked and the writing meets the problem.
        if (link && errno == ENOENT)
            throw LstFailure(QStringLiteral("Die Datei %1 ist ein Verweis auf %2, und dort ist "
                                            "keine Datei; sie wird nicht ersetzt.")
                                 .arg(ShownPath(pdf), ShownPath(target)));
        return target;
    }
    if (S_ISDIR(status.st_mode))
        return target;
    // This comes before the header is read, so that a device or pipe gets its own message.
    if (!S_ISREG(status.st_mode))
        throw LstFailure(QStringLiteral("Die Datei %1 gibt es schon, und sie ist keine "
                                        "gewöhnliche Datei; sie wird nicht ersetzt.")
                             .arg(named));
    if (!IsPdf(target))
        throw LstFailure(QStringLiteral("Die Datei %1 gibt es schon, und sie ist keine "
                                        "PDF-Datei; sie wird nicht ersetzt.")
                             .arg(named));
    return target;
}
