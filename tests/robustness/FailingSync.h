// A disk that takes the writes but fails to store them: fsync and fdatasync report EIO.
#pragma once

// Makes every fsync and fdatasync of this process fail with EIO, as a failing disk or a network
// file system that could not store the data reports it, until destroyed. The test program
// defines both functions itself (FailingSync.cpp), so Qt's calls reach them too.
class FailingSync {
public:
    FailingSync();
    ~FailingSync();
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;
};
