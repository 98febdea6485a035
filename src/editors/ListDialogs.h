// The file dialogs of the picture list commands: one type "Spielbilderliste" for "*.LST".
#pragma once

#include "platform/Dialogs.h"

#include <QFileInfo>

// A request for the save or open dialog of a list file, starting in the folder of current.
inline FileRequest ListFileRequest(const QString& current, const QString& name = {}) {
    FileRequest request;
    request.filters = {{QStringLiteral("Spielbilderliste"), QStringLiteral("*.LST")}};
    request.defaultExt = QStringLiteral("LST");
    request.folder = QFileInfo(current).absolutePath();
    request.name = name;
    return request;
}
