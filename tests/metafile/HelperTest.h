// The fixture of the tests that run the real metafile helper: a folder of the test's own, and
// the real helper again after each test.
#pragma once

#include "metafile/MetafileClient.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class HelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetMetafileHelper(QStringLiteral(GEMINO_METAFILE_HELPER));
    }
    void TearDown() override { SetMetafileHelper(QStringLiteral(GEMINO_METAFILE_HELPER)); }

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};
