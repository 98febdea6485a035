// Reading lists with the decoding on worker threads: the start-up loaders give the same pictures,
// progress positions and messages as the one-thread reader, for good, cut and damaged lists.
#include "LstFixture.h"

#include "FakeDialogs.h"
#include "RecordingStatus.h"
#include "piclist/StartupLoaders.h"
#include "platform/Errors.h"
#include "platform/JpegCodec.h"

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>

namespace {

// What a reading gave: the pictures, the bar and the messages, and the failure passed on.
struct Reading {
    std::vector<QImage> pictures;
    std::vector<int> positions;
    QStringList messages;
    std::string failureType;
    std::string failureText;
};

const char* Name(const std::type_info& type) {
    return type.name();
}

QString Damaged(const QString& path) {
    return "Die Datei " + path + " ist beschädigt oder sie ist keine gültige Bilderliste!";
}

QString TooFew(int count) {
    return QStringLiteral("Sie haben zu wenig Bilder für Ihre Spielekarten, es werden einige\n"
                          "Spielkarten ohne Bilder dargestellt!\n"
                          "Empfehlung: Wählen Sie eine Spielkartenanzahl kleiner %1.")
        .arg(count);
}

// What the loaders did when every record was decoded on this thread: the list reader's own
// loop, with the loaders' bar positions and messages worked out by hand.
Reading Expected(const QString& path, bool faces, int cardCount) {
    Reading reading;
    PictureList list;
    bool damaged = false;
    try {
        ReadPictureList(path, list, faces ? MaxFacePictures : NoRecordLimit,
                        [&](int number, int count) {
                            reading.positions.push_back(
                                12 + static_cast<int>(std::nearbyint(45.0 / count * number)));
                        });
    } catch (const EStreamError&) {
        damaged = true;
    } catch (const std::exception& error) {
        reading.failureType = Name(typeid(error));
        reading.failureText = error.what();
    }
    for (const QImage& picture : list)
        reading.pictures.push_back(picture);
    if (faces && list.Count() < cardCount / 2)
        reading.messages.append(TooFew(list.Count()));
    if (damaged)
        reading.messages.append(Damaged(path));
    return reading;
}

Reading Loaded(const QString& path, bool faces, int cardCount) {
    Reading reading;
    RecordingStatus status;
    status.position = 12; // where the start-up sequence has the bar when the lists are read
    FakeDialogs dialogs;
    PictureList list;
    try {
        if (faces)
            LoadFaceList(path, list, cardCount, status, dialogs);
        else
            LoadDeckList(path, list, status, dialogs);
    } catch (const std::exception& error) {
        reading.failureType = Name(typeid(error));
        reading.failureText = error.what();
    }
    for (const QImage& picture : list)
        reading.pictures.push_back(picture);
    reading.positions = status.positions;
    reading.messages = dialogs.Texts();
    return reading;
}

using ListReadingTest = LstFolder;

TEST_F(ListReadingTest, LoadersMatchTheOneThreadReaderForGoodCutAndDamagedLists) {
    std::vector<QByteArray> jpegs;
    for (int i = 0; i < 120; ++i)
        jpegs.push_back(EncodeJpeg(Picture(i, 40 + i % 7 * 20, 30 + i % 5 * 10)));
    const std::vector<QByteArray> thirty(jpegs.begin(), jpegs.begin() + 30);
    const auto replaced = [&](int at, const QByteArray& record) {
        std::vector<QByteArray> list = thirty;
        list[size_t(at)] = record;
        return ListBytes(30, list);
    };
    const QByteArray good = ListBytes(30, thirty);
    // Cut in the middle of record 20's JPEG bytes.
    qsizetype cut = 4;
    for (int i = 0; i < 19; ++i)
        cut += 4 + thirty[size_t(i)].size();
    cut += 4 + thirty[19].size() / 2;
    // A negative size in record 13: the records before it and a stream error.
    QByteArray negative = ListBytes(12, {thirty.begin(), thirty.begin() + 12});
    negative.replace(0, 4, Int32(30));
    negative += Int32(-5) + thirty[12];

    struct Case {
        const char* what;
        QByteArray bytes;
        size_t pictures; // what the card-back loader keeps
        bool passesOn;   // a decode failure, not a damaged list
    };
    const Case cases[] = {
        {"good", good, 30, false},
        {"cut inside record 20", good.left(cut), 19, false},
        {"undecodable record 20", replaced(19, QByteArray(200, '\x55')), 19, true},
        {"empty record 5", replaced(4, QByteArray()), 4, true},
        {"negative size of record 13", negative, 12, false},
        {"count beyond the records", ListBytes(40, thirty), 30, false},
        {"120 records", ListBytes(120, jpegs), 120, false},
        {"count 0", ListBytes(0, {}), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Write(QStringLiteral("liste.lst"), c.bytes);
        for (const bool faces : {false, true}) {
            SCOPED_TRACE(faces ? "faces" : "backs");
            const Reading expected = Expected(path, faces, 40);
            // The fixture is what it says.
            if (!faces) {
                ASSERT_EQ(expected.pictures.size(), c.pictures);
            }
            EXPECT_EQ(!expected.failureType.empty(), c.passesOn);

            const Reading actual = Loaded(path, faces, 40);
            ASSERT_EQ(actual.pictures.size(), expected.pictures.size());
            for (size_t i = 0; i < actual.pictures.size(); ++i)
                ASSERT_TRUE(actual.pictures[i] == expected.pictures[i]) << "picture " << i;
            EXPECT_EQ(actual.positions, expected.positions);
            EXPECT_EQ(actual.messages, expected.messages);
            EXPECT_EQ(actual.failureType, expected.failureType);
            EXPECT_EQ(actual.failureText, expected.failureText);
        }
    }
}

} // namespace
