// The game side of the editors for tests: a session with its lists and paths, counters of the
// board operations, picture files made in a temporary folder, and scripted dialogs.
#pragma once

#include "FakeDialogs.h"
#include "GameModelTestAccess.h"
#include "piclist/PicListFile.h"
#include "piclist/PictureList.h"
#include "session/BoardView.h"
#include "session/GameSession.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The board of the session, counting the operations the editors call.
class CountingBoard : public BoardView {
public:
    void DrawTile(int, TileState) override {}
    void RepaintBoard() override { ++boardRepaints; }
    void RedrawFaceUp() override { ++faceUpRedraws; }
    void SetGridSize() override {}
    void MakeBackTile(const QImage*) override { ++backTiles; }
    void MakeFaceTile() override {}
    void MakeEmptyTile() override {}
    void ShowScores() override {}
    void SetUpFooter() override {}
    void ShowWinner(WinnerSide) override {}

    int faceUpRedraws = 0;
    int backTiles = 0;
    int boardRepaints = 0;
};

class EditorFixture {
public:
    EditorFixture() {
        session.SetView(&board);
        session.SetSpielFile(dir.filePath("Buchstaben.lst"));
        session.SetDeckFile(dir.filePath("DeckImg.lst"));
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
    FakeDialogs dialogs;
    CountingBoard board;
    GameSession session{dir.path() + '/', dir.path() + '/', dialogs, [] { return 36000000u; }};
    PictureList& faces = session.FacePictures();
    PictureList& backs = session.DeckPictures();
    const QString& spielFile = session.SpielFile();
    const QString& deckFile = session.DeckFile();
    std::int32_t& cardCount = GameModelTestAccess::CardCount(session.Game());
    int& faceUpRedraws = board.faceUpRedraws;
    int& backTiles = board.backTiles;
    int& boardRepaints = board.boardRepaints;
};
