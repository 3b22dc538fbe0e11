/*
 * Owns the one table that leads from chat face names to numbers and from numbers to loaded image
 * ids. Create comes first and builds the names once; Load and Unload change only the images, and
 * Destroy ends both. The image source is borrowed, so it has to outlive the loaded faces. Size,
 * frame count and stepping go through GetFaceImage, whose -1 covers a missing table, an unknown
 * number and a missing image alike.
 */
#include "ui/text/ChatFaceCache.h"

#include "ui/core/wsImageSource.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// A name's place is its face number and so picks its image file, which makes the order fixed. The
// spellings are the very keys FindFace matches.
const char* const kFaceNames[ChatFaceCache::kFaceTotal] = {
    "#Tongue",       "#Cry",          "#Lound Laugh",     "#Mouth",        "#Pudency",      "#Friten",
    "#Arrogant",     "#Admire",       "#Congratualation", "#Titter",       "#Nose Hole",    "#Sweat",
    "#Faint",        "#Ignore",       "#Sleepy1",         "#Kiss1",        "#Curious",      "#Angry1",
    "#Wicked",       "#Adore",        "#Awkard",          "#Give up",      "#Chagrin",      "#howl",
    "#Scorn1",       "#Sleepy2",      "#Playboy",         "#Spew",         "#Moneygrubber", "#Goat",
    "#Cool1",        "#Scared",       "#Hit1",            "#Death's-head", "#Ninja",        "#Sick",
    "#Coffee",       "#Night1",       "#Rose1",           "#Sear",         "#PP Chicken",   "#Steamed",
    "#Bless",        "#Explode1",     "#Explode Head",    "#Hit2",         "#Hit3",         "#Scorn2",
    "#Feces",        "#NoNo",         "#Meal",            "#Sneeze",       "#Fool",         "#Uncle1",
    "#Uncle2",       "#Thief",        "#Demon",           "#Angry2",       "#Strive",       "#Beat",
    "#Cooperation",  "#Healthy",      "#Moneys",          "#Surprise",     "#Pout",         "#Terrible",
    "#Hurry",        "#Sleepy3",      "#Strangle",        "#Gift",         "#Bleeding1",    "#Rose2",
    "#Mummy",        "#Belly dance",  "#Vomit",           "#Bleeding2",    "#Good",         "#Kiss2",
    "#Kiss3",        "#Victory1",     "#Victory2",        "#Christmas Gift", "#Santa Claus", "#bucktooth",
    "#Threaten",     "#Wretched",     "#Carapace",        "#Hearts",       "#Heart broke",  "#schadenfreude",
    "#Night2",       "#Note",         "#Ringgu",          "#Spiderman",    "#Cool2",        "#Bye",
    "#See You",
};

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares folded bytes as unsigned, and a prefix sorts before the longer name. Names of which
// neither is less are one key, so "#TONGUE" finds "#Tongue".
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        const size_t n = std::min(a.size(), b.size());
        for (size_t i = 0; i < n; ++i) {
            const unsigned char x = Fold(a[i]), y = Fold(b[i]);
            if (x != y)
                return x < y;
        }
        return a.size() < b.size();
    }
};

}  // namespace

struct ChatFaceCache::Impl {
    std::vector<int32_t> ids;
    std::map<std::string, int32_t, NoCaseLess> names;
    wsImageSource* source = nullptr;
};

ChatFaceCache::Impl* ChatFaceCache::s_instance = nullptr;

int ChatFaceCache::Create(wsImageSource* source) {
    if (s_instance)
        return 1;
    s_instance = new Impl;
    for (int i = 0; i < kFaceTotal; ++i)
        s_instance->names.emplace(kFaceNames[i], i);
    // With a null source this gives 0, but the names already work and Load can bring the images
    // later.
    return Load(source);
}

int ChatFaceCache::Load(wsImageSource* source) {
    if (!s_instance || !source)
        return 0;
    // The held ids belong to the old source, so they are released before the pointer changes. A
    // null source has been turned away above and leaves the loaded faces alone.
    Unload();
    s_instance->source = source;
    char path[64];
    for (int i = 0; i < kFaceTotal; ++i) {
        std::snprintf(path, sizeof path, "UIGame\\UIChat\\ChatFace\\%03d.mgff", i);
        // A failed load is stored too: ids is indexed by face number, and leaving one out would
        // shift the faces after it.
        s_instance->ids.push_back(source->LoadImage(path, nullptr));
    }
    return 1;
}

void ChatFaceCache::Unload() {
    if (!s_instance || !s_instance->source)
        return;
    for (int32_t id : s_instance->ids)
        if (id != -1)
            s_instance->source->ReleaseImage(id);
    // With ids empty, lookups answer -1 and a second Unload has nothing to release; the names and
    // the source stay.
    s_instance->ids.clear();
}

void ChatFaceCache::Destroy() {
    if (!s_instance)
        return;
    // The ids live in the table, so they are released before it is deleted.
    Unload();
    delete s_instance;
    s_instance = nullptr;
}

bool ChatFaceCache::Exists() { return s_instance != nullptr; }

int ChatFaceCache::FindFace(const char* name) {
    if (!s_instance || !name)
        return -1;
    auto it = s_instance->names.find(name);
    return it == s_instance->names.end() ? -1 : it->second;
}

const char* ChatFaceCache::GetFaceName(int number) {
    return number >= 0 && number < kFaceTotal ? kFaceNames[number] : nullptr;
}

int ChatFaceCache::GetFaceNameCount() { return s_instance ? static_cast<int>(s_instance->names.size()) : 0; }

int ChatFaceCache::GetFaceCount() { return s_instance ? static_cast<int>(s_instance->ids.size()) : 0; }

int ChatFaceCache::GetFaceImage(uint32_t number) {
    // The number is unsigned, so a -1 from FindFace becomes 4294967295 and fails the range test.
    return s_instance && number < s_instance->ids.size() ? s_instance->ids[number] : -1;
}

void ChatFaceCache::GetFaceSize(uint32_t number, int32_t* width, int32_t* height) {
    const int id = GetFaceImage(number);
    // An id other than -1 can come only from Load, which sets the source first, so the pointer
    // needs no test here.
    if (id != -1)
        s_instance->source->GetFrameSize(id, width, height);
}

int ChatFaceCache::GetFaceFrameCount(uint32_t number) {
    const int id = GetFaceImage(number);
    return id == -1 ? 0 : s_instance->source->GetFrameCount(id);
}

// The table holds one image per face, so a step here shows wherever that face is drawn.
void ChatFaceCache::SetFaceFrame(uint32_t number, int32_t frame) {
    const int id = GetFaceImage(number);
    if (id == -1)
        return;
    if (frame != -1)
        s_instance->source->SetFrame(id, frame);
    s_instance->source->AdvanceFrame(id, 1);
}

// Takes an image id as GetFaceImage returns it, not a face number.
void ChatFaceCache::DrawFaceImage(int32_t x, int32_t y, int32_t imageId, ekPixelBuffer* surface) {
    if (s_instance && s_instance->source)
        s_instance->source->DrawImage(imageId, x, y, surface);
}
