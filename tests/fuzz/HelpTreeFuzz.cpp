// "Help.csv" from untrusted bytes: build the tree and search it from its
// first items with a text taken from the input.
#include <cstdint>
#include <string>

#include "client/data/HelpTree.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::WriteTableInput(data, size);
    if (path.empty())
        return 0;
    HelpTree tree;
    if (!tree.Load(path.c_str()))
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size < 3 ? size : 3);
    tree.FindItem(-1, text.c_str());
    int steps = 0;
    for (const auto& [itemPath, item] : tree.GetItems()) {
        if (++steps > 16)
            break;
        tree.FindItem(itemPath, text.c_str());
        tree.FindItem(itemPath, item.m_strKey.c_str());
        for (int32_t child : item.m_vChildren)
            if (!tree.GetItem(child))
                __builtin_trap();  // a listed child must exist
    }
    return 0;
}
