// gemino-lst's output: results on stdout, messages on stderr, a progress bar only on a terminal.
#pragma once

#include <QString>

// A line for stdout (what the user asked for: the list's contents, what was written).
void Say(const QString& line);
// A message for stderr, each of its lines after the program's name, as command-line tools do.
void Complain(const QString& text);

// A bar on stderr that redraws one line; silent when stderr is not a terminal, so logs and
// pipes get the messages only.
class ProgressBar {
public:
    ProgressBar();
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Starts a bar of total steps with the label in front.
    void Start(const QString& label, int total);
    // Shows done of the total steps.
    void Set(int done);
    // Clears the bar's line, so messages after it start on a clean line.
    void Finish();

private:
    bool enabled_;
    bool shown_ = false;
    QString label_;
    int total_ = 0;
    int drawn_ = -1; // the step drawn last: the line is redrawn only when it changes
};
