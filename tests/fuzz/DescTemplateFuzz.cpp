// Status descriptions from untrusted bytes: the input is the template,
// expanded with a small property map, and each text function is also
// given the input as its argument.
#include <cstdint>
#include <string>

#include "client/data/DescTemplate.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The unclosed-placeholder text comes from the string table.
    static const bool table = [] {
        static const char text[] = "STR_ERROR_1=(error)\r\n";
        return fuzz::WriteFile("ResLib/gamestring.txt", reinterpret_cast<const uint8_t*>(text), sizeof text - 1);
    }();
    (void)table;
    static const DescTemplate::PropMap props = {{0, 1}, {5, 7}, {101, -30}, {-1, INT32_MIN}};
    const std::string text(reinterpret_cast<const char*>(data), size);
    DescTemplate::Expand(text, &props);
    DescTemplate::Expand(text, nullptr);
    for (auto fn : {&DescTemplate::FnProp, &DescTemplate::FnAbs, &DescTemplate::FnSum, &DescTemplate::FnSel,
                    &DescTemplate::FnComp})
        fn(text);
    DescTemplate::Evaluate(text);
    return 0;
}
