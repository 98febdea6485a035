// gemino-lst's commands: info, create, add and extract on picture list files.
#pragma once

#include "pictures/ListPicture.h"

#include <QString>
#include <QStringList>

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1; // something could not be read, decoded or written
inline constexpr int ExitUsage = 2;   // the command line itself is wrong

struct LstRequest {
    PictureRules rules = PictureRules::Faces;
    int jobs = 0; // decoding threads, at most the CPUs; 0: DefaultDecodeJobs()
    QString list;
    QStringList inputs; // create, add: files and folders; extract: the target folder
};

// Prints the count and, per record, its bytes and picture size. A damaged list: the records
// before the damage, then where it breaks; ExitFailure.
int RunInfo(const LstRequest& request);

// Makes the list from the inputs with the editors' rules. All or nothing: on any failure no
// list is written and an existing file of that name stays as it was.
int RunCreate(const LstRequest& request);

// Appends the inputs' pictures to an existing list; on any failure the list stays as it was.
int RunAdd(const LstRequest& request);

// Writes every record's JPEG bytes unchanged as 001.jpg, 002.jpg, ... into the folder (made if
// missing). Refuses to overwrite files; a damaged list gives the records before the damage.
int RunExtract(const LstRequest& request);
