// gemino-lst's output: the two streams and the terminal's progress bar.
#include "GeminoLstConsole.h"

#include <QStringList>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

// Text goes out as UTF-8 and is flushed at once, results to stdout, messages and the bar to
// stderr. A bar runs from Start through Set to Finish, which erases its line and so must come
// before other text.
constexpr int BarWidth = 30;

void Write(std::FILE* stream, const QString& text) {
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

} // namespace

void Say(const QString& line) {
    Write(stdout, line + u'\n');
}

void Complain(const QString& text) {
    QString lines;
    for (const QString& line : text.split(u'\n'))
        lines += QStringLiteral("gemino-lst: ") + line + u'\n';
    Write(stderr, lines);
}

ProgressBar::ProgressBar() : enabled_(::isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() {
    Finish();
}

void ProgressBar::Start(const QString& label, int total) {
    label_ = label;
    total_ = std::max(total, 0);
    // Forgets the last bar's step, so Set(0) draws even if that bar stopped at 0.
    drawn_ = -1;
    Set(0);
}

void ProgressBar::Set(int done) {
    if (!enabled_ || total_ == 0 || done == drawn_)
        return;
    drawn_ = done;
    // Multiplied in 64 bits against overflow; step 3 of 8 gives 90 / 8 = 11 marks and 19 dashes.
    const int filled = static_cast<int>(qint64{BarWidth} * std::clamp(done, 0, total_) / total_);
    const QString bar = QString(filled, u'#') + QString(BarWidth - filled, u'-');
    // "\r" and "erase line" redraw in place without filling the terminal's scroll-back.
    Write(stderr, QStringLiteral("\r\033[K%1 [%2] %3/%4").arg(label_, bar).arg(done).arg(total_));
    shown_ = true;
}

void ProgressBar::Finish() {
    if (shown_)
        Write(stderr, QStringLiteral("\r\033[K"));
    // A second Finish, such as the destructor's, then writes nothing, and Set draws nothing until
    // the next Start.
    shown_ = false;
    total_ = 0;
}
