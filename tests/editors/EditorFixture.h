// The game side of the editors for tests: lists, paths and counters of the board operations,
// picture files made in a temporary folder, and scripted dialogs.
#pragma once

#include "FakeDialogs.h"
#include "GameLinks.h"
#include "PicListFile.h"
#include "PictureList.h"
#include "Random.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class EditorFixture {
public:
    GameLinks Links() {
        return {faces,
                backs,
                spielFile,
                deckFile,
                deckIndex,
                [this] { return cardCount; },
                [this] { ++faceUpRedraws; },
                [this] { faces.Clear(); },
                [this] { ++backTiles; },
                [this] { ++boardRepaints; }};
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // A picture file of one colour, written by Qt's writer for the name's extension.
    QString PictureFile(const QString& name, int w = 40, int h = 30,
                        QColor colour = QColor(200, 40, 40)) {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = Path(name);
        EXPECT_TRUE(picture.save(path)) << name.toStdString();
        return path;
    }

    QStringList PictureFiles(int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << PictureFile(QStringLiteral("p%1.png").arg(i));
        return paths;
    }

    QString DamagedFile(const QString& name) {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BM this is not a bitmap");
        return Path(name);
    }

    // count pictures of w x h, picture i in a colour of its own.
    static PictureList Pictures(int count, int w = 40, int h = 30) {
        PictureList pictures;
        for (int i = 0; i < count; ++i) {
            QImage picture(w, h, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv((i * 37) % 360, 255, 200));
            pictures.Append(picture);
        }
        return pictures;
    }

    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    PictureList faces;
    PictureList backs;
    QString spielFile = dir.filePath("Buchstaben.lst");
    QString deckFile = dir.filePath("DeckImg.lst");
    int deckIndex = 0;
    int cardCount = 20;
    int faceUpRedraws = 0;
    int backTiles = 0;
    int boardRepaints = 0;
    Random random;
    FakeDialogs dialogs;
};
