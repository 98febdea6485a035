// Reading a JPEG's own bytes without libjpeg: its start-of-scan segments and the EXIF orientation.
#pragma once

#include <cstddef>
#include <functional>

// The components one start-of-scan segment codes, by their ids in the frame header.
struct JpegScanComponents {
    int count = 0; // as the segment says, even when it is more than the 4 ids kept
    unsigned char ids[4] = {};
    std::size_t dataBytes = 0; // the entropy-coded data after the segment, up to the next marker
};

// Walks the segments of a JPEG in memory as a decoder meets them and calls onScan for each start
// of scan, until the end-of-image marker, the end of the data, or onScan returning false. Data
// that does not start with a start-of-image marker has no scans. Reads nothing outside the data.
void ForEachJpegScan(const unsigned char* data, std::size_t size,
                     const std::function<bool(const JpegScanComponents&)>& onScan);

// True for the body of an APP1 segment that holds EXIF ("Exif\0\0" first).
bool IsExif(const unsigned char* data, std::size_t size);

// The orientation held in the body of an APP1 segment ("Exif\0\0" and a TIFF header), or 1 when
// there is none. Reads nothing outside data[0, size).
int ExifOrientation(const unsigned char* data, std::size_t size);
