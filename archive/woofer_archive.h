#pragma once
// The open woofer archive: \HFX\Woofers becomes the current directory and Woofers.NEW is
// opened for random access with 128-byte records (created empty when missing). The file is
// closed when the object goes, on every way out of the procedure that opened it.
// Every write takes the archive's lock, the kept file .Woofers.NEW.lock beside it, and then
// writes into the file the archive's name holds at that moment (another copy's import may have
// replaced it whole); a copy that cannot get the lock within LockWaitSeconds() gets error 70.
#include <string>

#include "archive/woofer_record.h"
#include "core/program.h"
#include "platform/files/file_lock.h"
#include "platform/files/files.h"

namespace tvx {

// The archive file on the drive, as the messages of the command line name it.
inline constexpr const char* WooferArchivePath = "\\HFX\\Woofers\\Woofers.NEW";
inline constexpr const char* WooferArchiveLockPath = "\\HFX\\Woofers\\.Woofers.NEW.lock";

class WooferArchive {
public:
    explicit WooferArchive(Program& p);

    long recordCount() const { return count_; }  // counted once, when opened
    // Raw record n (1-based). Records are read from the drive a block at a time, so that a
    // scan costs one read per block; the block is read again after anything is written and
    // after forgetBlock(), which a caller uses before it waits on the user.
    std::string readImage(long n);
    void forgetBlock() { blockFirst_ = 0; }
    // Record n from the image, 1 <= n <= recordCount(). Neighbours are not touched.
    void write(long n, const std::string& image);
    // After the last record there is now, which another copy of the program may have appended
    // to since this one opened the file; returns its number.
    long append(const std::string& image);
    void markDeleted(long n);
    // While the returned lock is held, another copy's writes wait: for a caller that reads the
    // whole archive and replaces it (then recount()). Once it is held the archive is the file
    // the name holds. It may come back not held (another copy kept it all the wait).
    [[nodiscard]] FileLock holdOffOtherCopies();
    void recount();
    void close() { file_.close(); }

private:
    static constexpr long BlockRecords = 256;
    FileSystem& files_;
    RandomFile file_;
    long count_;
    std::string block_;
    long blockFirst_ = 0;  // 0: no block held
};

}  // namespace tvx
