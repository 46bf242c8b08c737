#pragma once
// The archive's printouts on the printer's text channel: one record's block (browser key "P")
// and the whole catalogue with its pages (archive menu key "P").
#include "archive/woofer_archive.h"
#include "platform/printer/printer.h"

namespace tvx {

void PrintRecordBlock(Printer& printer, const TransducerParams& w, long recordNo);
void PrintCatalogue(Program& p, WooferArchive& archive);

}  // namespace tvx
