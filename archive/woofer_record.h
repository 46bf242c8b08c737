#pragma once
// One 128-byte record of the woofer archive Woofers.NEW, field by field (little-endian):
//   0..47   Fs Qm Qe Qt Mms Vas Znom Sd Xmax Zmax Re Pe   IEEE singles, 4 bytes each
//   48..63  Name   code page 437, left-justified, blank-padded, cut at 16
//   64..65  length of Name   signed 16-bit
//   66..67  length of Maker  signed 16-bit
//   68..83  Maker  as Name
//   84..85  Verified ("SI"/"NO")
//   86..127 Notes  blank-padded to 42
// Pure functions over bytes, so that foreign or damaged files can be decoded safely.
#include <string>
#include <string_view>

#include "records/transducer_params.h"

namespace tvx {

constexpr int WooferRecordSize = 128;

// The record image of a woofer (the bare Qe; Ragg and ArchiveRecordNo are not stored).
std::string EncodeWooferRecord(const TransducerParams& w);
// The woofer of a record, texts as stored: Name and Maker cut to their length words, Notes
// with all 42 characters. A short image is read as if padded with zero bytes.
TransducerParams DecodeWooferRecord(std::string_view record);
// Deleted: the maker text consists only of "+" (so an empty maker counts as deleted).
bool IsDeletedRecord(std::string_view record);
// The same record with its name and maker fields overwritten by 16 "+" each.
std::string DeletedRecord(std::string_view record);
// Number of records in a file of that many bytes (nearest integer).
long RecordCountOf(long fileLengthBytes);

}  // namespace tvx
