// tablemake OUT_FOLDER: writes the 52 resource tables under OUT_FOLDER,
// each with its sample row, in load order, then the fight's effect table,
// printing each file.
#include <cstdio>
#include <string>

#include "tools/tabledata/TableWriter.h"

int main(int argc, char** argv) {
    // An option in place of the folder is a mistake, not a folder to make.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: tablemake OUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const tabledata::TableFile& file : tabledata::Files()) {
        if (!tabledata::WriteTable(folder, file.path, tabledata::MinimalFile(file.path))) {
            std::fprintf(stderr, "tablemake: cannot write %s\n", file.path);
            return 1;
        }
        std::printf("%s\n", file.path);
    }
    if (!tabledata::WriteTable(folder, tabledata::kEffectListPath, tabledata::EffectListFile())) {
        std::fprintf(stderr, "tablemake: cannot write %s\n", tabledata::kEffectListPath);
        return 1;
    }
    std::printf("%s\n", tabledata::kEffectListPath);
    return 0;
}
