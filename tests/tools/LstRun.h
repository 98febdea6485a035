// gemino-lst run as a program by the tests: its exit status and both streams, or what its stderr
// showed on a terminal.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

struct LstResult {
    int exitCode = -1; // -1: crashed or did not end
    QString out;
    QString err;
};

// Runs the built tool; its stderr goes to errFile instead of a pipe when one is given.
inline LstResult RunLst(const QStringList& arguments, const QString& errFile = {}) {
    QProcess process;
    process.setProgram(QStringLiteral(GEMINO_LST_PROGRAM));
    process.setArguments(arguments);
    if (!errFile.isEmpty())
        process.setStandardErrorFile(errFile);
    process.start();
    LstResult result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "gemino-lst did not finish: " << arguments.join(' ').toStdString();
        return result;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Runs the tool with stderr on a pseudo terminal; gives what the terminal received.
inline QByteArray RunLstOnTerminal(const QStringList& arguments, LstResult& result) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo terminal";
        return {};
    }
    result = RunLst(arguments, QString::fromLocal8Bit(::ptsname(master)));
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    QByteArray seen;
    char buffer[4096];
    for (ssize_t got; (got = ::read(master, buffer, sizeof buffer)) > 0;)
        seen.append(buffer, got);
    ::close(master);
    return seen;
}
