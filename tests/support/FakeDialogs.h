// A scripted Dialogs: records every message and answers from queues. A question it has no
// answer for, or an answer left unused at the end, fails the test.
#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <vector>

struct RecordedMessage {
    MsgKind kind;
    QString text;
    MsgButtons buttons;
};

class FakeDialogs : public Dialogs {
public:
    ~FakeDialogs() override;

    // Answers for message boxes with more than one button, in order.
    void AnswerMessage(MsgButton answer) { answers_.push_back(answer); }
    // Answers for file dialogs, in order; nullopt or an empty list cancels.
    void AnswerFile(std::optional<QString> path) { files_.push_back(path.value_or(QString())); }
    void AnswerPictures(QStringList paths) { pictures_.push_back(std::move(paths)); }

    MsgButton Message(MsgKind kind, const QString& text, MsgButtons buttons) override;
    std::optional<QString> OpenFile(const FileRequest& request) override;
    std::optional<QString> SaveFile(const FileRequest& request) override;
    QStringList OpenPictures(const FileRequest& request) override;

    std::vector<RecordedMessage> messages;
    std::vector<FileRequest> fileRequests;

    // The message texts in order, for compact assertions.
    QStringList Texts() const;

private:
    std::optional<QString> NextFile();

    std::deque<MsgButton> answers_;
    // A null string stands for a cancelled dialog.
    std::deque<QString> files_;
    std::deque<QStringList> pictures_;
};
