// "ResLib\Magic.ini" and "ResLib\effect.ini" from untrusted bytes (one
// input split in two): every magic id's projects asked for and released,
// and the effect list loaded, advanced and drawn. Names in both files
// become paths, so they also meet the file layer's containment rule.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/actors/ekSpecEffect.h"
#include "engine/magic/ekMagicTable.h"
#include "engine/raster/ekPixelBufferOps.h"
#include "tests/fuzz/FuzzImages.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18))
        return 0;
    const std::vector<fuzz::Part> parts = fuzz::Split(data, size, 2);
    if (!fuzz::WriteFile("ResLib/Magic.ini", parts[0]) || !fuzz::WriteFile("ResLib/effect.ini", parts[1]))
        return 0;

    {
        ekMagicSource table(std::make_unique<fuzz::Images>());
        table.SetMaximum(ekMagicSource::kDefaultMaximum);
        if (table.LoadIndexFile("Magic.ini")) {
            int asked = 0;
            for (const auto& entry : table.GetIndex()) {
                if (++asked > 16)
                    break;
                for (int variant = 0; variant < 2; ++variant) {
                    const int index = table.Acquire(entry.first, variant);
                    table.GetTrackSet(index);
                    table.GetSourceList(index);
                    table.ReleaseProject(index);
                }
            }
            table.CheckRelease();
        }
    }

    static fuzz::Images images;
    static ekPixelBuffer* screen = ekCreatePixelBuffer(16, 32, 16);
    ekSpecEffect::SetImageSource(&images);
    images.Reset();
    if (ekSpecEffect::LoadEffectConfig("effect.ini")) {
        ekEffectBitSet bits(2);
        for (int e = 0; e < 128; e += 3) bits.Set(e);
        for (int elapsed : {16, 1000, 0x7FFFFFFF}) {
            ekSpecEffect::Update(elapsed);
            ekSpecEffect::DrawBackEffects(bits.Bits(), 8, 8, screen);
            ekSpecEffect::DrawFrontEffects(bits.Bits(), -3, 12, screen);
        }
    }
    ekSpecEffect::Release();
    return 0;
}
