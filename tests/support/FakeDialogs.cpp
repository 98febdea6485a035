/*
 * Stands in for the user in tests: each dialog call is recorded first and then answered from the
 * front of a queue the test filled beforehand. Message boxes, file dialogs and picture dialogs
 * have separate queues, but opening and saving a file share one, so their answers must be queued
 * in the order the dialogs appear. Mismatches are reported as non-fatal failures, and the code
 * under test still gets a reply and runs on.
 */
#include "FakeDialogs.h"

#include <gtest/gtest.h>

FakeDialogs::~FakeDialogs() {
    EXPECT_TRUE(answers_.empty()) << answers_.size() << " message answer(s) left unused";
    EXPECT_TRUE(files_.empty()) << files_.size() << " file answer(s) left unused";
    EXPECT_TRUE(pictures_.empty()) << pictures_.size() << " picture answer(s) left unused";
}

MsgButton FakeDialogs::Message(MsgKind kind, const QString& text, MsgButtons buttons) {
    messages.push_back({kind, text, buttons});
    // A box with only OK takes nothing from the queue, so tests need not script it.
    if (buttons == mbOK)
        return mbOK;
    if (answers_.empty()) {
        ADD_FAILURE() << "unexpected question: " << text.toStdString();
        return (buttons & mbCancel) ? mbCancel : mbNo;
    }
    const MsgButton answer = answers_.front();
    answers_.pop_front();
    EXPECT_TRUE(buttons & answer) << "answer not among the buttons of: " << text.toStdString();
    return answer;
}

std::optional<QString> FakeDialogs::NextFile() {
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected file dialog";
        return std::nullopt;
    }
    const QString path = files_.front();
    files_.pop_front();
    // Only a null string cancels; an empty but non-null one is handed back as a path.
    if (path.isNull())
        return std::nullopt;
    return path;
}

std::optional<QString> FakeDialogs::OpenFile(const FileRequest& request) {
    fileRequests.push_back(request);
    return NextFile();
}

std::optional<QString> FakeDialogs::SaveFile(const FileRequest& request) {
    fileRequests.push_back(request);
    return NextFile();
}

QStringList FakeDialogs::OpenPictures(const FileRequest& request) {
    fileRequests.push_back(request);
    if (pictures_.empty()) {
        ADD_FAILURE() << "unexpected picture dialog";
        return {};
    }
    QStringList paths = pictures_.front();
    pictures_.pop_front();
    return paths;
}

QStringList FakeDialogs::Texts() const {
    QStringList texts;
    for (const auto& m : messages)
        texts << m.text;
    return texts;
}
