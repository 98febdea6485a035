// gemino-lst print: a list laid out as cards on printable PDF sheets.
#pragma once

#include "GeminoLstCommands.h"

#include <QString>
#include <QStringList>

struct PrintOptions {
    double card = 50;    // side in millimetres
    bool letter = false; // the paper: US Letter instead of A4
    bool once = false;   // each picture once instead of as a pair
    QString backs;       // the list of the back picture; empty: no back sheets
    int backNumber = 1;  // 1-based number of the back picture in that list
};

// --size, --paper, --once or --backs, also as --name=value.
bool IsPrintOption(const QString& argument);

// Takes the print option at arguments[i] and its value (moving i past it) into options. Gives
// the German message for a missing or wrong value, or an empty text.
QString TakePrintOption(const QStringList& arguments, qsizetype& i, PrintOptions& options);

// Writes the list's pictures as cards into the PDF request.inputs[0]; all or nothing, like
// create: on any failure no file is made and an existing one stays as it was.
int RunPrint(const LstRequest& request, const PrintOptions& options);
