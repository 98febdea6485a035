// `cmake --install` into a temporary prefix: every file is there, the menu entry and the
// metainfo pass their validators, the icons are the program's mark, and the installed program
// answers its options without a display and runs offscreen with its files in the XDG folders.
#include "MetafileFixtures.h"
#include "artwork/Artwork.h"
#include "piclist/PicListFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Installs the build once into a temporary folder and checks the result from outside, by reading
// the installed files and starting the installed programs. Every child process goes through
// Execute, which returns a ProcessRun with exit state and both output streams. The suite's setup
// stores the install's own ProcessRun, and SetUp stops a case with that output if the install
// failed. Paths are built from the shared prefix by the fixture's static helpers, so the cases
// depend on the suite's setup but not on each other.
struct ProcessRun {
    int exitCode = -1;
    bool finished = false;
    QString out;
    QString err;
};

// Blocks until the program ends or the time is up. Check finished before exitCode: the exit code
// of a program that never started, crashed or was killed means nothing.
ProcessRun
Execute(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = 120000) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProcessRun run;
    // waitForFinished() is also false when the program could not be started, so a missing tool
    // shows up as finished == false.
    run.finished =
        process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (!run.finished) {
        // A program that ran out of time is killed and waited for, so it is gone before its output
        // is read and the QProcess is destroyed.
        process.kill();
        process.waitForFinished();
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A 40 x 30 WMF with a blue rectangle, for the installed metafile helper.
QString WriteWmf(const QTemporaryDir& folder) {
    const QString path = folder.filePath("rechteck.wmf");
    // The file is flushed and closed when the function returns, so a program started afterwards
    // sees the whole picture.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(MakeWmf(QSize(40, 30), QRect(5, 5, 20, 10), QColor(0, 0, 255), true));
    return path;
}

// A file that cannot be opened gives the same empty array as an empty file; callers compare with
// expected content to tell the difference.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The keys of a desktop file's main group; its values keep their ";" lists as they stand.
std::map<QString, QString> DesktopEntry(const QString& path) {
    std::map<QString, QString> entry;
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(ReadAll(path)).split('\n')) {
        // Any other group header switches inGroup off again, so a key of a later group cannot
        // overwrite one of the main group. Only the first "=" splits a line: "Exec=a b=c" gives
        // the key "Exec" and the value "a b=c".
        if (line.startsWith('['))
            inGroup = line == "[Desktop Entry]";
        else if (inGroup && line.contains('='))
            entry[line.section('=', 0, 0)] = line.section('=', 1);
    }
    return entry;
}

// The build passes the sizes as one text separated by spaces; "16 32" becomes the list {"16",
// "32"}, and doubled spaces add no empty entry.
QStringList IconSizes() {
    return QString(GEMINO_ICON_SIZES).split(' ', Qt::SkipEmptyParts);
}

// The largest difference of one colour channel or alpha between two pictures of one size.
int LargestDifference(const QImage& a, const QImage& b) {
    // Both pictures are brought to the same format without premultiplied alpha, so the channel
    // values compare directly whatever format the files were stored in. The loops take their
    // bounds from the first picture alone, and pixel() needs a position inside the second as well,
    // which is why the sizes have to match.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            // The worst channel of the worst pixel counts: (10, 20, 30) against (10, 25, 28) at
            // equal alpha raises the result to at least 5.
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// The prefix and the install result are static because googletest makes a new fixture object for
// each case. Cases read the installed tree and leave it unchanged; the ones that write use a
// temporary folder of their own.
class InstallTest : public ::testing::Test {
protected:
    // One install serves every case of the suite.
    static void SetUpTestSuite() {
        prefixDir = std::make_unique<QTemporaryDir>();
        // The result is kept, not checked here, so that SetUp can report the install's output in
        // each case.
        install =
            Execute(GEMINO_CMAKE, {"--install", GEMINO_BUILD_DIR, "--prefix", prefixDir->path()});
    }
    // Destroying the QTemporaryDir deletes the installed tree at the end of the suite, before
    // static objects are torn down.
    static void TearDownTestSuite() { prefixDir.reset(); }

    // A fatal failure in SetUp keeps the case's body from running, so no case looks for files of a
    // failed install.
    void SetUp() override {
        ASSERT_TRUE(install.finished && install.exitCode == 0)
            << install.out.toStdString() << install.err.toStdString();
    }

    // Takes a path relative to the prefix, without a leading slash.
    static QString Installed(const QString& relative) { return prefixDir->path() + '/' + relative; }
    static QString Bin() { return Installed(GEMINO_BINDIR "/"); }
    static QString Data() { return Installed(GEMINO_DATADIR "/"); }
    static QString DesktopFile() { return Data() + "applications/" GEMINO_APP_ID ".desktop"; }
    static QString Metainfo() { return Data() + "metainfo/" GEMINO_APP_ID ".metainfo.xml"; }

    static inline std::unique_ptr<QTemporaryDir> prefixDir;
    static inline ProcessRun install;
};

TEST_F(InstallTest, ThePrefixHoldsEveryFile) {
    QStringList programs{GEMINO_BINDIR "/Gemino", GEMINO_LIBEXECDIR "/gemino/gemino-metafile"};
#ifdef GEMINO_HAS_LIST_TOOL
    // The list tool is expected only in builds that define GEMINO_HAS_LIST_TOOL.
    programs << GEMINO_BINDIR "/gemino-lst";
#endif
    for (const QString& program : programs) {
        SCOPED_TRACE(program.toStdString());
        const QFileInfo info(Installed(program));
        EXPECT_TRUE(info.isFile());
        EXPECT_TRUE(info.isExecutable());
    }

    QStringList files{GEMINO_DATADIR "/applications/" GEMINO_APP_ID ".desktop",
                      GEMINO_DATADIR "/metainfo/" GEMINO_APP_ID ".metainfo.xml",
                      GEMINO_DATADIR "/icons/hicolor/scalable/apps/gemino.svg"};
    for (const QString& size : IconSizes())
        files << QStringLiteral(GEMINO_DATADIR "/icons/hicolor/%1x%1/apps/gemino.png").arg(size);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // QFileInfo gives size 0 for a missing file, so this one check covers both a missing and
        // an empty file.
        EXPECT_GT(QFileInfo(Installed(file)).size(), 0);
    }

    EXPECT_EQ(ReadAll(Data() + "gemino/GEMINO.HLP"), ReadAll(GEMINO_SOURCE_DIR "/data/GEMINO.HLP"));
    // The default lists are whole list files, and nothing else is in their folder.
    EXPECT_EQ(QDir(Data() + "gemino/Listen").entryList(QDir::Files, QDir::Name),
              (QStringList{"Buchstaben.lst", "DeckImg.lst"}));
    for (const char* list : {"Buchstaben.lst", "DeckImg.lst"}) {
        SCOPED_TRACE(list);
        PicListReader reader(Data() + "gemino/Listen/" + list);
        // The count must be positive, or the loop below would pass without reading a single
        // record.
        const qint32 count = reader.ReadStoredCount();
        EXPECT_GT(count, 0);
        for (qint32 i = 0; i < count; ++i)
            EXPECT_FALSE(reader.ReadRecord().isNull()) << "record " << i;
    }
    // No settings file and no list folder beside the installed program.
    EXPECT_FALSE(QFileInfo::exists(Bin() + "Gemino.ini"));
    EXPECT_FALSE(QFileInfo::exists(Bin() + "Listen"));
}

TEST_F(InstallTest, TheMenuEntryIsValidAndNamesTheInstalledProgramAndIcon) {
    const ProcessRun check = Execute("desktop-file-validate", {DesktopFile()});
    ASSERT_TRUE(check.finished) << "desktop-file-validate (desktop-file-utils) did not run";
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    // The validator can print hints and warnings and still exit with 0, so its output has to be
    // empty as well.
    EXPECT_EQ(check.out + check.err, QString());

    const std::map<QString, QString> entry = DesktopEntry(DesktopFile());
    // A key that is not there gives an empty text, so the checks below fail with a message instead
    // of stopping at a missing entry.
    const auto value = [&entry](const QString& key) {
        const auto found = entry.find(key);
        return found == entry.end() ? QString() : found->second;
    };
    EXPECT_EQ(value("Type"), "Application");
    EXPECT_EQ(value("Categories"), "Game;CardGame;BoardGame;");
    for (const char* key :
         {"Name", "Name[de]", "Comment", "Comment[de]", "GenericName", "GenericName[de]"})
        EXPECT_FALSE(value(key).isEmpty()) << key;
    EXPECT_NE(value("Comment"), value("Comment[de]"));
    // Exec is appended to the program folder as it stands, so it has to be a bare program name; a
    // path or an added argument would fail here.
    EXPECT_TRUE(QFileInfo(Bin() + value("Exec")).isExecutable()) << value("Exec").toStdString();
    EXPECT_TRUE(QFileInfo::exists(Data() + "icons/hicolor/48x48/apps/" + value("Icon") + ".png"));
}

TEST_F(InstallTest, TheMetainfoIsValidAndCarriesThisRelease) {
    // --no-net keeps the validator from fetching the links in the file, so the result does not
    // depend on a network.
    const ProcessRun check = Execute("appstreamcli", {"validate", "--no-net", Metainfo()});
    ASSERT_TRUE(check.finished) << "appstreamcli (appstream) did not run";
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();

    const QByteArray xml = ReadAll(Metainfo());
    // The closing quote is part of the search text, so a version 1.2 is not found in an entry for
    // 1.2.1.
    EXPECT_TRUE(xml.contains("<release version=\"" GEMINO_PROJECT_VERSION "\""));
    EXPECT_TRUE(xml.contains("<caption>"));
    EXPECT_TRUE(xml.contains("<launchable type=\"desktop-id\">" GEMINO_APP_ID ".desktop<"));
}

TEST_F(InstallTest, TheIconsAreTheProgramsMarkInEverySize) {
    const QString icons = Data() + "icons/hicolor/";
    for (const QString& size : IconSizes()) {
        SCOPED_TRACE(size.toStdString());
        // %2 is used twice: size 48 gives "48x48/apps/gemino.png" below the icon folder.
        const QImage icon(QStringLiteral("%1%2x%2/apps/gemino.png").arg(icons, size));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size.toInt(), size.toInt()));
        EXPECT_TRUE(icon.hasAlphaChannel());
        // Transparent in the top left corner.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
        // The middle stripe runs through the centre.
        const QRgb middle = icon.pixel(icon.width() / 2, icon.height() / 2);
        // Red above 150 with green below 80 accepts a range of reds, so one pair of limits serves
        // every icon size.
        EXPECT_GT(qRed(middle), 150);
        EXPECT_LT(qGreen(middle), 80);
    }
    // The window's own icon is the 32-pixel size exactly.
    const QImage windowIcon = Artwork::ProgramIcon();
    const QImage icon32(icons + "32x32/apps/gemino.png");
    // The sizes must agree before the pixels are compared, because LargestDifference walks both
    // pictures with the same coordinates.
    ASSERT_EQ(icon32.size(), windowIcon.size());
    EXPECT_EQ(LargestDifference(icon32, windowIcon), 0);

    // The SVG draws the same mark: rendered at 64 pixels it matches the PNG of that size up to
    // the edges' anti-aliasing.
    QSvgRenderer svg(icons + "scalable/apps/gemino.svg");
    ASSERT_TRUE(svg.isValid());
    QImage rendered(64, 64, QImage::Format_ARGB32);
    // A new QImage has undefined pixels. Without this fill, whatever the SVG leaves unpainted
    // would be random in the comparison.
    rendered.fill(Qt::transparent);
    {
        // The inner block ends the painter before the picture is read.
        QPainter painter(&rendered);
        svg.render(&painter);
    }
    // The limit applies to each channel on its scale of 0 to 255, so a single pixel that is off by
    // 41 fails.
    EXPECT_LE(LargestDifference(rendered, QImage(icons + "64x64/apps/gemino.png")), 40);
}

TEST_F(InstallTest, TheInstalledProgramAnswersItsOptionsWithoutADisplay) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // All three go, since any of them could give Qt a way to start; the options then have to be
    // answered before a display is opened.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    const ProcessRun version = Execute(Bin() + "Gemino", {"--version"}, environment);
    EXPECT_TRUE(version.finished);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "Gemino " GEMINO_PROJECT_VERSION "\n");
    EXPECT_EQ(version.err, QString());

    const ProcessRun help = Execute(Bin() + "Gemino", {"--help"}, environment);
    EXPECT_TRUE(help.finished);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Aufruf: Gemino")) << help.out.toStdString();
    EXPECT_EQ(help.err, QString());

    // Without an option it wants a display, and says so instead of crashing.
    const ProcessRun game = Execute(Bin() + "Gemino", {}, environment);
    EXPECT_TRUE(game.finished);
    EXPECT_EQ(game.exitCode, 1);
    EXPECT_TRUE(game.err.contains("DISPLAY")) << game.err.toStdString();
}

TEST_F(InstallTest, TheInstalledProgramRunsOffscreenWithItsFilesInTheXdgFolders) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString wmf = WriteWmf(home);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program create its windows without a display server.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", home.path());
    // With both XDG variables unset the program has to fall back to .config and .local/share below
    // HOME, which points to the temporary folder. The real settings of whoever runs the test stay
    // out of it.
    environment.remove("XDG_CONFIG_HOME");
    environment.remove("XDG_DATA_HOME");

    // The helper program gets the installed program folder and the metafile, and prints its
    // findings as name=value lines.
    const ProcessRun run = Execute(GEMINO_INSTALLED_RUN, {Bin(), wmf}, environment, 60000);
    ASSERT_TRUE(run.finished) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString config = home.path() + "/.config/Gemino/";
    const QString lists = home.path() + "/.local/share/Gemino/Listen/";
    // The output is cut into lines so that contains() compares whole lines: "cards=20" does not
    // match "cards=200".
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains("portable=0")) << run.out.toStdString();
    EXPECT_TRUE(lines.contains("settings=" + config));
    EXPECT_TRUE(lines.contains("lists=" + lists));
    // cleanPath() brings the expected path to its shortest form, as the comparison is by text and
    // not by file.
    EXPECT_TRUE(lines.contains("help=" + QDir::cleanPath(Data() + "gemino/GEMINO.HLP")));
    EXPECT_TRUE(lines.contains(
        "helper=" + QDir::cleanPath(Installed(GEMINO_LIBEXECDIR "/gemino/gemino-metafile"))));
    EXPECT_TRUE(lines.contains("cards=20"));
    // The default lists were copied at this first start and played from the user's folder.
    EXPECT_FALSE(lines.contains("backs=0"));
    EXPECT_FALSE(lines.contains("faces=0"));
    EXPECT_EQ(ReadAll(lists + "Buchstaben.lst"), ReadAll(Data() + "gemino/Listen/Buchstaben.lst"));
    // The installed helper rendered the metafile at its natural size.
    EXPECT_TRUE(lines.contains("metafile=40x30")) << run.out.toStdString();

    const QByteArray ini = ReadAll(config + "Gemino.ini");
    // Group, first key and the CR LF line ends are all part of the comparison; the rest of the
    // file is free here.
    EXPECT_TRUE(ini.startsWith("[Einstellungen]\r\nDeckFile=DeckImg.lst\r\n")) << ini.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Bin() + "Gemino.ini"));
}

TEST_F(InstallTest, TheInstalledListToolRendersMetafilesThroughTheInstalledHelper) {
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString wmf = WriteWmf(work);
    const QString list = work.filePath("bild.lst");
    // The list to be written comes first and the picture to put into it second.
    const ProcessRun run = Execute(Bin() + "gemino-lst", {"create", "--backs", list, wmf});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    PictureList pictures;
    ReadPictureList(list, pictures, NoRecordLimit);
    // Stops the case when the list does not hold exactly one picture, as the next line reads
    // picture 0.
    ASSERT_EQ(pictures.Count(), 1);
    // The width grows from 40 to 200, a factor of 5, and the height follows with 30 * 5 = 150.
    EXPECT_EQ(pictures[0].size(), QSize(200, 150)); // 40 x 30 brought to the list's 200 pixels
}

} // namespace
