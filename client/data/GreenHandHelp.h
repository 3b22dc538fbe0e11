// The newbie tips of "ResLib\GreenHand.csv", which of them the player has
// seen, and the tips waiting to be shown. The seen set travels to and from
// the server as bits: tip 8j + i is bit i of byte j.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct SGreenHandTip {
    std::string m_strTitle;
    std::string m_strText;
};

class GreenHandHelp {
public:
    enum {
        kFlagCount = 49,     // tips 0 to 48 have a seen flag
        kServerBytes = 7,    // what the server sends
        kShownBitsSize = 8,  // what goes back
    };

    GreenHandHelp() = default;
    ~GreenHandHelp();

    // Replaces the tips with the file's. 0 when the file cannot be read.
    int Load(const char* fileName);
    // Tip n, or null when there is no such tip.
    const SGreenHandTip* GetEntry(int n) const;
    int GetEntryCount() const { return int(m_vTips.size()); }
    void Clear() { m_vTips.clear(); }

    // From the player's data: 7 bytes, flag 48 in bit 0 of byte 6. Clears
    // the changed flag.
    void SetShownFlags(const uint8_t* bytes);
    // Drops the queue first (its tips return to unseen), then writes the 49
    // flags into 8 zeroed bytes.
    void GetShownBits(uint8_t* out);
    int IsShown(int n) const;
    // Numbers outside the flags are ignored.
    void SetShown(int n, int value) {
        if (n >= 0 && n < kFlagCount)
            m_btShown[n] = value ? 1 : 0;
    }
    int IsChanged() const { return m_bChanged; }
    void SetChanged(int changed) { m_bChanged = changed ? 1 : 0; }

    // Numbers without a seen flag are ignored: the flags are indexed by
    // every number the queue hands out.
    void QueueTip(int n);
    // The oldest queued tip, removed, and the changed flag set; -1 when the
    // queue is empty.
    int PopNext();
    // Sets the seen flag of every queued tip (1 keeps them from being
    // queued twice).
    void MarkQueued(int value);
    void ClearQueue();
    size_t GetQueueSize() const { return m_Queue.size(); }

    GreenHandHelp(const GreenHandHelp&) = delete;
    GreenHandHelp& operator=(const GreenHandHelp&) = delete;

private:
    std::vector<SGreenHandTip> m_vTips;
    uint8_t m_btShown[kFlagCount] = {};
    std::deque<int> m_Queue;
    int m_bChanged = 0;
};
