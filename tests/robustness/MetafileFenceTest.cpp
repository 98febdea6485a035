// Metafiles that crash or hang the metafile libraries (found by fuzzing): through the helper
// program they end as a load error, or a picture, and the program goes on.
#include "metafile/MetafileClient.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fuzz inputs start with a byte that chose the file's name.
QString NameFor(char selector) {
    switch (static_cast<unsigned char>(selector) % 3) {
    case 0:
        return QStringLiteral("bild.emf");
    case 1:
        return QStringLiteral("bild.wmf");
    default:
        return QStringLiteral("bild");
    }
}

TEST(MetafileFenceTest, LibraryCrashesEndInTheHelper) {
    SetMetafileHelper(QStringLiteral(GEMINO_METAFILE_HELPER));
    const QDir inputs(QStringLiteral(GEMINO_FENCED_METAFILES));
    const QStringList files = inputs.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << inputs.path().toStdString();
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile input(inputs.filePath(name));
        ASSERT_TRUE(input.open(QIODevice::ReadOnly));
        const QByteArray bytes = input.readAll();
        ASSERT_FALSE(bytes.isEmpty());
        QTemporaryDir dir;
        const QString path = dir.filePath(NameFor(bytes[0]));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.mid(1));
        file.close();
        // A crash the sanitizer alone sees may leave the helper of a normal build running
        // to the end: then the picture comes back.
        // A hang ends at the helper's time limit, here shorter than the program's 5 seconds.
        MetafileLimits limits;
        limits.wallMilliseconds = 2000;
        try {
            const QImage picture = RenderMetafile(path, limits);
            EXPECT_FALSE(picture.isNull());
        } catch (const EInvalidGraphic& error) {
            const QString text = QString::fromUtf8(error.what());
            EXPECT_TRUE(text.startsWith("Die Metadatei " + QDir::toNativeSeparators(path) +
                                        " kann nicht gelesen werden: "))
                << text.toStdString();
        }
    }
}

} // namespace
