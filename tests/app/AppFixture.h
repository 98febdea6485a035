// A temporary program folder with list files made by the test, and the program started in it
// with scripted dialogs and a fixed clock.
#pragma once

#include "FakeDialogs.h"
#include "app/Program.h"
#include "piclist/PicListFile.h"
#include "session/GameSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class AppFixture {
public:
    AppFixture() { QDir(dir.path()).mkdir("Listen"); }

    QString ListPath(const QString& name) const { return appDir + "Listen/" + name; }

    // A list of count pictures of size w x h, picture i filled with a colour of its own.
    static PictureList Pictures(int count, int w = 40, int h = 30) {
        PictureList pictures;
        for (int i = 0; i < count; ++i) {
            QImage picture(w, h, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv((i * 37) % 360, 255, 200));
            pictures.Append(picture);
        }
        return pictures;
    }

    void WriteList(const QString& name, int count, int w = 40, int h = 30) {
        WritePictureList(ListPath(name), Pictures(count, w, h));
    }

    // Keeps only the first bytes of a list file.
    void Truncate(const QString& name, qint64 size) {
        QFile file(ListPath(name));
        ASSERT_TRUE(file.resize(size));
    }

    void WriteIni(const QByteArray& text) {
        QFile file(appDir + "Gemino.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QByteArray ReadIni() const {
        QFile file(appDir + "Gemino.ini");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    GeminoProgram& Start() {
        program = std::make_unique<GeminoProgram>(appDir, dialogs, [] { return 36000000u; });
        program->Start();
        return *program;
    }

    QTemporaryDir dir;
    QString appDir = dir.path() + '/';
    FakeDialogs dialogs;
    std::unique_ptr<GeminoProgram> program;
};
