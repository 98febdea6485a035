// A start-up status that records every text and bar position, as the start-up window shows them.
#pragma once

#include "piclist/StartupLoaders.h"

#include <QStringList>
#include <vector>

class RecordingStatus : public StartupStatus {
public:
    void SetStatus(const QString& text) override { texts.append(text); }
    int Position() const override { return position; }
    void SetPosition(int value) override {
        position = value;
        positions.push_back(value);
    }
    void SetMaximum(int value) override { maximum = value; }

    QStringList texts;
    int position = 0;
    int maximum = 0;
    std::vector<int> positions;
};
