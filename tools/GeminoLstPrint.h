// gemino-lst print: a list laid out as cards on printable PDF sheets.
#pragma once

#include "GeminoLstCommands.h"

#include <QString>
#include <QStringList>

struct PrintOptions {
    double card = 50;     // side in millimetres
    bool letter = false;  // the paper: US Letter instead of A4
    bool once = false;    // each picture once instead of as a pair
    bool fill = false;    // each picture cropped to fill its card instead of fitted with a margin
    bool numbers = false; // each back shows its face's place in the list
    QString backs;        // the list or picture file of the back; empty: no back sheets
    int backNumber = 1;   // 1-based number of the back picture in that list
};

// --size, --paper, --once, --fill, --nummern or --backs, also as --name=value.
bool IsPrintOption(const QString& argument);

// Takes the print option at arguments[i] and its value (moving i past it) into options. Gives
// the German message for a missing or wrong value, or an empty text.
QString TakePrintOption(const QStringList& arguments, qsizetype& i, PrintOptions& options);

// Writes the pictures as cards into the PDF named last (request.list and request.inputs are the
// arguments after the command): the pictures of one list, or of picture files and folders taken
// as create takes them. All or nothing, like create: on any failure no file is made and an
// existing one stays as it was.
int RunPrint(const LstRequest& request, const PrintOptions& options);
