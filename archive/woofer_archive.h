#pragma once
// The open woofer archive: \HFX\Woofers becomes the current directory and Woofers.NEW is
// opened for random access with 128-byte records (created empty when missing). The file is
// closed when the object goes, on every way out of the procedure that opened it.
#include <string>

#include "archive/woofer_record.h"
#include "platform/files.h"
#include "shell/core/program.h"

namespace tvx {

class WooferArchive {
public:
    explicit WooferArchive(Program& p);

    long recordCount() const { return count_; }   // counted once, when opened
    std::string readImage(long n);                  // raw record n (1-based)
    // Record n from the image; n = recordCount() + 1 appends. Neighbours are not touched.
    void write(long n, const std::string& image);
    void markDeleted(long n);
    void close() { file_.close(); }

private:
    RandomFile file_;
    long count_;
};

}  // namespace tvx
