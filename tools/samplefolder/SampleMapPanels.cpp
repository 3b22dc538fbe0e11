#include "tools/samplefolder/SampleMapPanels.h"

#include "tools/samplefolder/SampleImages.h"

namespace samplefolder {

std::vector<ekArchiveItem> AreaMapImages() {
    std::vector<ekArchiveItem> items;
    // Map 1's whole map, a grass green panel larger than the area map's view.
    items.push_back({"areamap\\Map00001.mgff", PanelMgff(800, 600, 0x4C66), {}});
    return items;
}

}  // namespace samplefolder
