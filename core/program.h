#pragma once
// The whole program's records in one plain aggregate. Every procedure takes it by reference;
// a test builds a fresh program with `Program p;` (headless console, private drive).
#include "core/program_state.h"
#include "platform/screen/console.h"
#include "records/box_design.h"
#include "records/response_table.h"
#include "records/transducer_params.h"

namespace tvx {

struct Program {
    Console con;
    ProgramState state;
    TransducerParams woofer;
    DerivedParams derived;
    BoxDesign box;
    ResponseTable table{};
};

}  // namespace tvx
