// One libFuzzer program per target: VELLORIN_FUZZ_TARGET names the function of FuzzTargets.h it feeds.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vellorin::fuzz::VELLORIN_FUZZ_TARGET(data, size);
    return 0;
}
