// Opening, reading and writing the woofer archive file.
#include "archive/woofer_archive.h"

#include "platform/errors/numbered_error.h"

namespace tvx {

namespace {
FileSystem& EnterArchiveDirectory(FileSystem& fs) {
    fs.changeDir("\\HFX\\Woofers");
    return fs;
}

}  // namespace

WooferArchive::WooferArchive(Program& p)
    : files_(p.con.files),
      file_(EnterArchiveDirectory(p.con.files), "Woofers.NEW", WooferRecordSize),
      count_(RecordCountOf(file_.lengthBytes())) {}

std::string WooferArchive::readImage(long n) {
    if (blockFirst_ == 0 || n < blockFirst_ || n >= blockFirst_ + BlockRecords) {
        const long first = n - (n - 1) % BlockRecords;
        block_ = file_.readRecords(first, BlockRecords);
        blockFirst_ = first;
    }
    return block_.substr(static_cast<std::size_t>(n - blockFirst_) * WooferRecordSize, WooferRecordSize);
}

void WooferArchive::recount() {
    forgetBlock();
    count_ = RecordCountOf(file_.lengthBytes());
}

FileLock WooferArchive::holdOffOtherCopies() {
    FileLock lock(files_.resolve(WooferArchiveLockPath));
    forgetBlock();
    if (lock.held()) file_.reopenIfReplaced();
    return lock;
}

namespace {
void RaiseUnlessHeld(const FileLock& lock) {
    if (!lock.held()) RaiseError(err::PermissionDenied);
}
}  // namespace

void WooferArchive::write(long n, const std::string& image) {
    const FileLock lock = holdOffOtherCopies();
    RaiseUnlessHeld(lock);
    file_.writeRecord(n, image);
}

long WooferArchive::append(const std::string& image) {
    const FileLock lock = holdOffOtherCopies();
    RaiseUnlessHeld(lock);
    const long n = RecordCountOf(file_.lengthBytes()) + 1;
    file_.writeRecord(n, image);
    return n;
}

void WooferArchive::markDeleted(long n) {
    const FileLock lock = holdOffOtherCopies();
    RaiseUnlessHeld(lock);
    file_.writeRecord(n, DeletedRecord(file_.readRecord(n)));
}

}  // namespace tvx
