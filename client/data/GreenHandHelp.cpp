/*
 * Keeps the newbie tips, a seen flag per tip number and a queue of waiting numbers. MarkQueued(1)
 * flags waiting tips as seen; PopNext then hands one out with its flag left standing. Tips dropped
 * by ClearQueue become unseen again.
 */
#include "client/data/GreenHandHelp.h"

#include <cstring>

#include "base/ekReport.h"
#include "client/data/HelpEntryReader.h"

GreenHandHelp::~GreenHandHelp() {
    m_Queue.clear();
    Clear();
}

int GreenHandHelp::Load(const char* fileName) {
    Clear();
    // The reader passes on entries of two or more lines, so lines[0] exists. The text lines are
    // joined with nothing between them.
    const int read = ReadHelpEntries(fileName, [this](std::vector<std::string>& lines) {
        SGreenHandTip tip;
        tip.m_strTitle = lines[0];
        for (size_t i = 1; i < lines.size(); ++i)
            tip.m_strText += lines[i];
        m_vTips.push_back(std::move(tip));
    });
    if (!read) {
        ekReport(kLevelError, "加载新手帮助文件失败");
        return 0;
    }
    return 1;
}

const SGreenHandTip* GreenHandHelp::GetEntry(int n) const {
    if (n < 0 || size_t(n) >= m_vTips.size())
        return nullptr;
    return &m_vTips[size_t(n)];
}

void GreenHandHelp::SetShownFlags(const uint8_t* bytes) {
    if (!bytes)
        return;
    // Tip 10, for example, is read from bit 2 of byte 1.
    for (int n = 0; n < kFlagCount; ++n)
        m_btShown[n] = (bytes[n / 8] >> (n % 8)) & 1;
    m_bChanged = 0;
}

void GreenHandHelp::GetShownBits(uint8_t* out) {
    // Tips still waiting may be flagged though they were not handed out; dropping them first keeps
    // them out of the bits.
    ClearQueue();
    if (!out)
        return;
    std::memset(out, 0, kShownBitsSize);
    for (int n = 0; n < kFlagCount; ++n)
        if (m_btShown[n])
            out[n / 8] |= uint8_t(1u << (n % 8));
}

int GreenHandHelp::IsShown(int n) const { return n >= 0 && n < kFlagCount ? m_btShown[n] : 0; }

void GreenHandHelp::QueueTip(int n) {
    if (n >= 0 && n < kFlagCount)
        m_Queue.push_back(n);
}

int GreenHandHelp::PopNext() {
    if (m_Queue.empty())
        return -1;
    const int n = m_Queue.front();
    m_Queue.pop_front();
    m_bChanged = 1;
    return n;
}

void GreenHandHelp::MarkQueued(int value) {
    for (int n : m_Queue)
        m_btShown[n] = value ? 1 : 0;
}

void GreenHandHelp::ClearQueue() {
    MarkQueued(0);
    m_Queue.clear();
}
