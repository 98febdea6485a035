// gemino-lst's own failures (not a reader's or decoder's), with their German text.
#pragma once

#include <QString>
#include <stdexcept>

class LstFailure : public std::runtime_error {
public:
    explicit LstFailure(const QString& text) : std::runtime_error(text.toStdString()) {}
};
