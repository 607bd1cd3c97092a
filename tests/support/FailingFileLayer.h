// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file layer for tests that fails like a real system does: a disk that
// fills up after a number of bytes, writes that stop short without an error,
// a disk that cannot be read any more, a file that is read-only or vanishes
// before it is opened. It is the active layer for as long as it lives and
// then gives the place back to the layer before it.
//
// Counts are bytes over every game file since the layer was made; a
// negative limit switches that fault off.

#include "core/FileLayer.h"

namespace tarvik::test {

class FailingFileLayer : public FileLayer {
public:
    FailingFileLayer();
    ~FailingFileLayer() override;
    FailingFileLayer(const FailingFileLayer&) = delete;
    FailingFileLayer& operator=(const FailingFileLayer&) = delete;

    qint64 failReadsAfter = -1;   // reads stop at this many bytes, then fail ("Input/output error")
    qint64 failWritesAfter = -1;  // writes fail ("No space left on device") past this many
    qint64 shortWritesAfter = -1; // writes stop short, without an error, at this many
    bool readOnly = false;        // opening for writing fails ("Permission denied")
    bool vanished = false;        // every open fails ("No such file or directory")
    bool noNewFiles = false;      // a folder that takes no new file: creating one fails ("Permission denied")

    qint64 bytesRead = 0;
    qint64 bytesWritten = 0;

    bool open(QFile& file, QIODevice::OpenMode mode, QString& error, const OpenAt& at) override;
    qint64 read(QFile& file, char* data, qint64 n, QString& error) override;
    qint64 write(QFile& file, const char* data, qint64 n, QString& error) override;

private:
    FileLayer* previous_;
};

} // namespace tarvik::test

namespace tarvik::test {

// One failing layer for the test function that needs it: made and put in
// place on first use, taken away again by clearFaults() (call it in the
// test class's init and cleanup).
FailingFileLayer& faults();
void clearFaults();

} // namespace tarvik::test
