// The pictures of the messenger's boxes: their backgrounds and buttons,
// plain panels with a frame, one shade per state.
#include <string>
#include <vector>

#include "tools/samplefolder/SampleImages.h"

namespace samplefolder {

namespace {

// One picture still to be painted. The frame is not stored, as all of them share kFrame.
struct Picture {
    std::string name;
    int w, h;
    uint16_t fill;
};

// The active shade is lighter than the normal one; the pressed and disabled shades are darker.
constexpr uint16_t kBack = 0x2124, kNormal = 0x4A69, kActive = 0x6B6D, kPressed = 0x3186, kDisabled = 0x2945;
constexpr uint16_t kFrame = 0xC618;

// A button's pictures under stem + the state's name.
void Button(std::vector<Picture>* out, const char* stem, int w, int h, bool disabled) {
    // The two arrays run in step, and the disabled state comes last so that a button without it
    // simply stops after three.
    const char* states[] = {"Normal.mgff", "Active.mgff", "Pressed.mgff", "Disabled.mgff"};
    const uint16_t fills[] = {kNormal, kActive, kPressed, kDisabled};
    for (int s = 0; s < (disabled ? 4 : 3); ++s) {
        out->push_back({std::string(stem) + states[s], w, h, fills[s]});
    }
}

}  // namespace

std::vector<ekArchiveItem> MessengerImages() {
    // Entries stand here singly when Button can't make them: backgrounds, sets with fewer states,
    // and names that break the pattern, such as "AccpetActive" or "findCancelActive" with a small
    // f. Keep those spellings, as they are the item names. FindRadio is filled with the frame's
    // colour and so comes out as a solid square.
    std::vector<Picture> pictures = {
        {"UIGame\\UIQQ\\QQAddFriendBG.mgff", 211, 95, kBack},
        {"UIGame\\UIQQ\\ChatSendMsgBG.mgff", 266, 205, kBack},
        {"UIGame\\UIQQ\\UIFIND\\FindBg.mgff", 164, 104, kBack},
        {"UIGame\\UIQQ\\UIFIND\\FindListBg.mgff", 233, 178, kBack},
        {"UIGame\\UIQQ\\UIFIND\\FindRadio.mgff", 7, 7, kFrame},
        {"UIGame\\UIQQ\\AcceptNormal.mgff", 46, 19, kNormal},
        {"UIGame\\UIQQ\\AccpetActive.mgff", 46, 19, kActive},
        {"UIGame\\UIQQ\\AcceptPressed.mgff", 46, 19, kPressed},
        {"UIGame\\UIQQ\\CancelNormal.mgff", 46, 19, kNormal},
        {"UIGame\\UIQQ\\CancelActive.mgff", 46, 19, kActive},
        {"UIGame\\UIQQ\\UIFIND\\FindCancelNormal.mgff", 46, 19, kNormal},
        {"UIGame\\UIQQ\\UIFIND\\findCancelActive.mgff", 46, 19, kActive},
        {"UIGame\\UIQQ\\UIFIND\\findCancelPressed.mgff", 46, 19, kPressed},
    };
    // With false a stem gives three pictures, with true four. The table's 13, eight buttons of
    // three and two of four make 45.
    Button(&pictures, "UIGame\\UIQQ\\AddFriendADD", 46, 19, false);
    Button(&pictures, "UIGame\\UIQQ\\AddFriendCancel", 46, 19, false);
    Button(&pictures, "UIGame\\UIQQ\\Reject", 46, 19, false);
    Button(&pictures, "UIGame\\UIQQ\\Send", 46, 19, false);
    Button(&pictures, "UIGame\\UIQQ\\UIFIND\\FindFind", 46, 19, false);
    Button(&pictures, "UIGame\\UIQQ\\UIFIND\\FindListAdd", 64, 19, false);
    Button(&pictures, "UIGame\\UIQQ\\UIFIND\\FindListSend", 64, 19, false);
    Button(&pictures, "UIGame\\UIQQ\\UIFIND\\FindListCancel", 64, 19, false);
    Button(&pictures, "UIGame\\UIQQ\\UIFIND\\FindListPrev", 16, 14, true);
    Button(&pictures, "UIGame\\UIQQ\\UIFIND\\FindListNext", 16, 14, true);

    std::vector<ekArchiveItem> items;
    for (const Picture& p : pictures) {
        const int w = p.w, h = p.h;
        const uint16_t fill = p.fill;
        // The frame is one pixel wide, so a 46 x 19 button keeps a filled inside of 44 x 17.
        std::string bytes = PaintedMgff(w, h, 1, [w, h, fill](int, int x, int y) {
            return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? kFrame : fill;
        });
        // A picture that yields no bytes is left out, so the list holds no empty item.
        if (!bytes.empty())
            items.push_back({p.name, std::move(bytes)});
    }
    return items;
}

}  // namespace samplefolder
