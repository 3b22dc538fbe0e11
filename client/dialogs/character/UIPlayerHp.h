// The fight UI's list of HP plate windows: it only hides or destroys them
// all; an entry without an id (-1) is empty.
#pragma once
#include <cstdint>
#include <vector>

class wsDialogBase;
class wsWndMgr;

struct PlayerHpEntry {
    wsWndMgr* manager = nullptr;
    wsDialogBase* window = nullptr;
    int32_t words[4] = {};
    int32_t id = -1;
};

class UIPlayerHp {
public:
    UIPlayerHp() = default;
    ~UIPlayerHp() { DestroyAll(); }
    UIPlayerHp(const UIPlayerHp&) = delete;
    UIPlayerHp& operator=(const UIPlayerHp&) = delete;

    // Hides the window of every entry with an id.
    void HideAll();
    // Destroys every entry's window through its manager, resets the
    // entries, frees them and sets the count to 0.
    void DestroyAll();

    std::vector<PlayerHpEntry> m_Entries;
    int m_nCount = 0;
};
